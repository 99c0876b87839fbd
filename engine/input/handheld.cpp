/*
 * Turns each vibration request into one info line, keeping no state.
 */
#include "engine/input/handheld.h"

#include "engine/core/log.h"

namespace engine {

void Handheld::Vibrate() {
  Log::Info("Vibrate");
}

}  // namespace engine
