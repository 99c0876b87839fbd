/*
 * Implements the enabled switch and forwards routine calls to the current stage's scheduler.
 * Stopping routines without a stage does nothing.
 */
#include "engine/core/behaviour.h"

#include "engine/core/log.h"
#include "engine/core/stage.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Outside a live scene only the flag changes, and no hook is triggered from here.
  if (Stage* stage = Stage::CurrentOrNull();
      stage && sceneObject().scene() && sceneObject().scene()->IsLive())
    stage->OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  // enabledCalled_ keeps this false until OnEnable has been reached.
  return enabled_ && sceneObject().activeInHierarchy() && enabledCalled_;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Stage::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  if (Stage* stage = Stage::CurrentOrNull()) stage->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  if (Stage* stage = Stage::CurrentOrNull()) stage->routines().StopAllOf(*this);
}

}  // namespace engine
