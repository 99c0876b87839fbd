/*
 * Finds the receivers of a named message and calls them one by one. DeliverMessage lists the
 * objects the scope covers, looks the method up in the type registry for each component and
 * invokes it when its parameter accepts the argument. The two name helpers only supply words for
 * its error texts.
 */
#include "engine/core/messages.h"

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::detail {
namespace {

// The words fill the gap in "takes ... argument", so Int reads "takes an int argument".
const char* ParamName(MessageParam p) {
  switch (p) {
    case MessageParam::None:
      return "no";
    case MessageParam::Int:
      return "an int";
    case MessageParam::Float:
      return "a float";
    case MessageParam::Bool:
      return "a bool";
    case MessageParam::String:
      return "a string";
  }
  return "an unknown";
}

const char* ScopeName(MessageScope scope) {
  switch (scope) {
    case MessageScope::Self:
      return "SendMessage";
    case MessageScope::Upwards:
      return "SendMessageUpwards";
    case MessageScope::Broadcast:
      return "BroadcastMessage";
  }
  return "SendMessage";
}

}  // namespace

bool DeliverMessage(MessageScope scope, SceneObject& target, const std::string& method,
                    const MessageArgument& argument, SendMessageOptions options) {
  // Receivers may create, move or destroy objects; the lists are taken first and every
  // entry is checked again before its call.
  std::vector<Ref<SceneObject>> objects;
  if (scope == MessageScope::Broadcast)
    CollectTree(target, objects);
  else if (scope == MessageScope::Upwards)
    for (SceneObject* o = &target; o; o = o->parent()) objects.emplace_back(o);
  else
    objects.emplace_back(&target);

  const TypeRegistry& registry = TypeRegistry::Global();
  bool received = false;
  for (auto& ref : objects) {
    SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> components;
    // Listed when the object's turn comes: a component added by a receiver on an earlier object is
    // reached, one added by a receiver on this object is not.
    for (auto& c : o->components()) components.emplace_back(c.get());
    for (auto& cref : components) {
      Component* c = cref.get();
      if (!c || !o->activeInHierarchy()) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
      const TypeInfo* info = registry.TypeOf(*c);
      const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
      if (!m) continue;
      // Set before the argument check: a mismatch gets its own error and counts as received, so
      // the no-receiver error does not follow it.
      received = true;
      if (!m->Accepts(argument)) {
        Log::Error(std::string(ScopeName(scope)) + " " + method + ": " + info->name() + " on '" +
                       o->name + "' takes " + ParamName(m->param) +
                       " argument; the call was not delivered.",
                   c);
        continue;
      }
      Guarded(method.c_str(), c, [&] { m->invoke(*c, argument); });
    }
  }
  // Inactive objects and disabled behaviours were skipped before the lookup, so a method found
  // only on those still counts as having no receiver.
  if (!received && options == SendMessageOptions::RequireReceiver)
    Log::Error(std::string(ScopeName(scope)) + " " + method + " has no receiver!",
               objects.front() ? objects.front().get() : nullptr);
  return received;
}

}  // namespace engine::detail
