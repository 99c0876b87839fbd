// Runs app code (hooks, callbacks, routine steps) so that an exception ends only that
// call: it is logged with what was being run and the object it belongs to.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// Logs "Exception in <what> of <context>: <detail>" at the exception level.
void LogGuardedException(const char* what, const Object* context, const char* detail);

// Returns false when the call threw. `what` names the hook or callback ("Update").
template <class F>
bool Guarded(const char* what, const Object* context, F&& call) noexcept {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    LogGuardedException(what, context, e.what());
  } catch (...) {
    LogGuardedException(what, context, "unknown exception");
  }
  return false;
}

// The readable name of a C++ type, without the engine's namespace.
std::string TypeNameOf(const std::type_info& type);

}  // namespace engine
