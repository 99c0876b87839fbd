/*
 * Hands out instance ids, clears the shared liveness flag on destruction and builds the texts for
 * guarded exceptions and type names.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <atomic>

#include "engine/core/guard.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(g_nextInstanceId++) {}

Object::~Object() {
  anchor_->alive = false;
}

void LogGuardedException(const char* what, const Object* context, const char* detail) {
  std::string message = std::string("Exception in ") + what;
  if (context) message += " of " + context->DescribeForLog();
  message += ": ";
  message += detail;
  Log::Exception(message, context);
}

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Copied before the free below, because the demangler returns a malloc'ed buffer that the caller
  // owns.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const std::string prefix = "engine::";
  // Only a leading prefix is cut: "engine::Scene" becomes "Scene".
  if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
  return name;
}

}  // namespace engine
