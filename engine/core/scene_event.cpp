/*
 * Runs the calls configured in a scene event and converts those calls to and from JSON. Reading
 * turns each array element into an entry whose target is already resolved, so Invoke needs no
 * lookup by path, only a check that the target still exists. An entry then goes one of two ways:
 * with a component type it is a registered method call on that component, without one it is a
 * message to the object. The codec handles configured entries only, so listeners added in code are
 * neither written, read nor copied.
 */
#include "engine/core/scene_event.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/type_registry.h"

namespace engine {

// Each event has its own flag on the heap, so a running Invoke can still read it after the event
// itself is gone.
SceneEvent::SceneEvent() : alive_(std::make_shared<bool>(true)) {}

SceneEvent::~SceneEvent() {
  *alive_ = false;
}

// The copy gets a fresh flag: with a shared one, destroying either event would stop the other in
// the middle of Invoke.
SceneEvent::SceneEvent(const SceneEvent& other)
    : entries_(other.entries_), alive_(std::make_shared<bool>(true)) {}

SceneEvent& SceneEvent::operator=(const SceneEvent& other) {
  // Only the entries are replaced. This event keeps its own listeners and flag, so an Invoke
  // already running on it goes on with its copied list.
  entries_ = other.entries_;
  return *this;
}

void SceneEvent::Invoke() {
  // The local pointer keeps the flag readable even if a call below destroys this event.
  std::shared_ptr<bool> alive = alive_;
  // Calls may change this event (add, remove, reconfigure): work on copies.
  std::vector<Entry> entries = entries_;
  for (Entry& e : entries) {
    // Tested before each entry, because the previous call may have destroyed the event's owner.
    if (!*alive) return;
    MessageArgument argument;
    if (e.argument) argument = *e.argument;
    if (e.componentType.empty()) {
      SceneObject* target = e.target.get();
      if (!target) {
        Log::Warning("SceneEvent: the target of '" + e.method + "' is gone; the call is skipped.");
        continue;
      }
      detail::DeliverMessage(detail::MessageScope::Self, *target, e.method, argument,
                             SendMessageOptions::RequireReceiver);
      continue;
    }
    Component* c = e.component.get();
    if (!c) {
      Log::Warning("SceneEvent: the " + e.componentType + " that '" + e.method +
                   "' should be called on is gone; the call is skipped.");
      continue;
    }
    const TypeInfo* info = TypeRegistry::Global().TypeOf(*c);
    // The method is looked up again on each call, by the component's registered type. An
    // unregistered type gives no info and ends in the same error as an unknown method.
    const MethodInfo* m = info ? info->FindMethod(e.method) : nullptr;
    if (!m || !m->Accepts(argument)) {
      Log::Error("SceneEvent: " + c->DescribeForLog() + " has no method '" + e.method +
                     "' that takes this argument.",
                 c);
      continue;
    }
    Guarded(e.method.c_str(), c, [&] { m->invoke(*c, argument); });
  }
  // The listeners are a member, not a local copy, so they must not be touched once the event is
  // dead.
  if (!*alive) return;
  listeners_.Invoke();
}

// ---- field kind ----------------------------------------------------------------------------

namespace {

void ReadEntry(const nlohmann::json& j, SceneEvent::Entry& e, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an event entry object, got " + ReadContext::KindOf(j));
    return;
  }
  // An unknown key is an error but does not stop the read, so one pass can report several mistakes
  // in the same entry.
  for (auto& [key, value] : j.items()) {
    if (key != "target" && key != "method" && key != "argument") {
      auto at = ctx.At(key);
      ctx.Error("unknown key '" + key + "' in an event entry");
    }
  }
  if (auto it = j.find("method"); it == j.end()) {
    ctx.Error("an event entry needs a \"method\"");
  } else {
    auto at = ctx.At("method");
    detail::ReadString(*it, e.method, ctx);
  }
  if (auto it = j.find("argument"); it != j.end()) {
    auto at = ctx.At("argument");
    int v = 0;
    // An error count that has not moved is the sign of a good value: 2 before and 3 after leaves
    // the argument unset.
    int before = ctx.errorCount();
    detail::ReadInt(*it, v, ctx);
    if (ctx.errorCount() == before) e.argument = v;
  }
  auto target = j.find("target");
  if (target == j.end()) {
    ctx.Error("an event entry needs a \"target\"");
    return;
  }
  if (!target->is_object() || !target->contains("component")) {
    auto at = ctx.At("target");
    e.target = Ref<SceneObject>(ctx.ResolveObject(*target));
    return;
  }
  Component* c = nullptr;
  {
    auto at = ctx.At("target");
    c = ctx.ResolveComponent(*target, "component", [](const Component&) { return true; });
  }
  if (!c) return;
  e.componentType = (*target)["component"].get<std::string>();
  e.component = Ref<Component>(c);
  e.target = Ref<SceneObject>(&c->sceneObject());
  // A missing method has been reported above; checking an empty name would add a second error for
  // the same mistake.
  if (e.method.empty()) return;
  // A component target is called directly, so its method can be checked now.
  const TypeInfo* info = ctx.registry().TypeOf(*c);
  const MethodInfo* m = info ? info->FindMethod(e.method) : nullptr;
  // Built the same way as in Invoke, so the check here accepts just what the later call will pass.
  MessageArgument argument;
  if (e.argument) argument = *e.argument;
  auto at = ctx.At("method");
  if (!m)
    ctx.Error(e.componentType + " has no method '" + e.method + "'");
  else if (!m->Accepts(argument))
    ctx.Error("method '" + e.method + "' of " + e.componentType + " does not take " +
              (e.argument ? "an int argument" : "a call without an argument"));
}

}  // namespace

void FieldCodec<SceneEvent>::Read(const nlohmann::json& j, SceneEvent& out, ReadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected an array of event entries, got " + ReadContext::KindOf(j));
    return;
  }
  // Entries gather in a local list and replace the old ones at the end. A value that is not an
  // array leaves the event as it was.
  std::vector<SceneEvent::Entry> entries;
  for (size_t i = 0; i < j.size(); ++i) {
    auto at = ctx.At(i);
    SceneEvent::Entry e;
    ReadEntry(j[i], e, ctx);
    entries.push_back(std::move(e));
  }
  out.entries() = std::move(entries);
}

nlohmann::json FieldCodec<SceneEvent>::Write(const SceneEvent& v, WriteContext& ctx) {
  nlohmann::json out = nlohmann::json::array();
  for (auto& e : v.entries()) {
    nlohmann::json entry;
    if (!e.componentType.empty()) {
      entry["target"] = ctx.RefTo(e.component.get());
      // The type goes only into a reference written as an object; a null target stays plain null.
      if (entry["target"].is_object()) entry["target"]["component"] = e.componentType;
    } else {
      entry["target"] = ctx.RefTo(e.target.get());
    }
    entry["method"] = e.method;
    if (e.argument) entry["argument"] = *e.argument;
    out.push_back(std::move(entry));
  }
  return out;
}

void FieldCodec<SceneEvent>::Copy(const SceneEvent& from, SceneEvent& to, CopyContext& ctx) {
  std::vector<SceneEvent::Entry> entries;
  for (auto& e : from.entries()) {
    // The whole entry is copied first, then both references are passed through the copy context,
    // so method, type and argument carry over unchanged.
    SceneEvent::Entry copy = e;
    copy.target = ctx.Remap(e.target);
    copy.component = ctx.Remap(e.component);
    entries.push_back(std::move(copy));
  }
  to.entries() = std::move(entries);
}

}  // namespace engine
