// Messages by name: call the registered method of that name (TypeDef::Method) on every
// component of an object that has one. Only active objects and enabled behaviours receive
// messages (components that are not behaviours always do). Each call is guarded: an
// exception in one receiver is logged and the others still run.
//
//   SendMessage(*door, "Open");
//   SendMessage(*door, "SetLevel", 3);      // also reaches a SetLevel(float)
//   BroadcastMessage(*panel, "Refresh", SendMessageOptions::DontRequireReceiver);
//
// An int argument reaches a float method and a float one an int method (rounded to the
// nearest); a method without a parameter takes any call. A receiver whose parameter does
// not take the argument is not called and the mismatch is logged as an error.
#pragma once

#include <string>
#include <utility>

#include "engine/core/type_registry.h"

namespace engine {

class SceneObject;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

namespace detail {
enum class MessageScope { Self, Upwards, Broadcast };
// Returns true when at least one receiver had the method. Without any, logs
// "<SendMessage|SendMessageUpwards|BroadcastMessage> <method> has no receiver!" unless
// told not to.
bool DeliverMessage(MessageScope scope, SceneObject& target, const std::string& method,
                    const MessageArgument& argument, SendMessageOptions options);

inline MessageArgument MakeArgument(int v) {
  return v;
}
inline MessageArgument MakeArgument(float v) {
  return v;
}
inline MessageArgument MakeArgument(double v) {
  return static_cast<float>(v);
}
inline MessageArgument MakeArgument(bool v) {
  return v;
}
inline MessageArgument MakeArgument(const std::string& v) {
  return v;
}
inline MessageArgument MakeArgument(const char* v) {
  return std::string(v);
}
inline MessageArgument MakeArgument(const MessageArgument& v) {
  return v;
}
}  // namespace detail

// The object itself.
inline bool SendMessage(SceneObject& target, const std::string& method,
                        SendMessageOptions options = SendMessageOptions::RequireReceiver) {
  return detail::DeliverMessage(detail::MessageScope::Self, target, method, {}, options);
}
template <class A>
bool SendMessage(SceneObject& target, const std::string& method, A&& argument,
                 SendMessageOptions options = SendMessageOptions::RequireReceiver) {
  return detail::DeliverMessage(detail::MessageScope::Self, target, method,
                                detail::MakeArgument(std::forward<A>(argument)), options);
}

// The object, then each of its ancestors.
inline bool SendMessageUpwards(SceneObject& target, const std::string& method,
                               SendMessageOptions options = SendMessageOptions::RequireReceiver) {
  return detail::DeliverMessage(detail::MessageScope::Upwards, target, method, {}, options);
}
template <class A>
bool SendMessageUpwards(SceneObject& target, const std::string& method, A&& argument,
                        SendMessageOptions options = SendMessageOptions::RequireReceiver) {
  return detail::DeliverMessage(detail::MessageScope::Upwards, target, method,
                                detail::MakeArgument(std::forward<A>(argument)), options);
}

// The object, then its descendants depth first in sibling order.
inline bool BroadcastMessage(SceneObject& target, const std::string& method,
                             SendMessageOptions options = SendMessageOptions::RequireReceiver) {
  return detail::DeliverMessage(detail::MessageScope::Broadcast, target, method, {}, options);
}
template <class A>
bool BroadcastMessage(SceneObject& target, const std::string& method, A&& argument,
                      SendMessageOptions options = SendMessageOptions::RequireReceiver) {
  return detail::DeliverMessage(detail::MessageScope::Broadcast, target, method,
                                detail::MakeArgument(std::forward<A>(argument)), options);
}

}  // namespace engine
