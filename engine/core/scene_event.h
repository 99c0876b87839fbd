// SceneEvent: an event list configured in a scene, template or data asset (entries that
// call a method by name on a target), plus listeners added in code. A field kind of any
// registered type:
//   [{"target": {"ref": "Path", "component": "Type"}, "method": "Name", "argument": 3}]
// With "component" the registered method is called on that component; without it the
// method is sent to the object as a message (see messages.h). "argument" is optional.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class SceneEvent {
 public:
  struct Entry {
    Ref<SceneObject> target;
    // Set when the entry names a component type: the method is called on `component`.
    std::string componentType;
    Ref<Component> component;
    std::string method;
    std::optional<int> argument;
  };

  SceneEvent();
  ~SceneEvent();
  // Copies carry the configured entries only: listeners belong to the event they were
  // added to.
  SceneEvent(const SceneEvent& other);
  SceneEvent& operator=(const SceneEvent& other);

  // The entries in their configured order, then the listeners in the order they were
  // added, each guarded. An entry whose target is gone is skipped with a warning.
  void Invoke();

  // Listeners added in code (see Event); ids are for Remove.
  int Add(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
  int Add(const Object& owner, std::function<void()> listener) {
    return listeners_.Add(owner, std::move(listener));
  }
  void Remove(int id) { listeners_.Remove(id); }
  // The listeners added in code; the configured entries stay.
  void RemoveAll() { listeners_.RemoveAll(); }
  int listenerCount() const { return listeners_.listenerCount(); }

  std::vector<Entry>& entries() { return entries_; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  Event<> listeners_{"a SceneEvent listener"};
  // Cleared when the event dies, so Invoke stops if a call destroys the event's owner.
  std::shared_ptr<bool> alive_;
};

template <>
struct FieldCodec<SceneEvent> {
  static void Read(const nlohmann::json& j, SceneEvent& out, ReadContext& ctx);
  static nlohmann::json Write(const SceneEvent& v, WriteContext& ctx);
  static void Copy(const SceneEvent& from, SceneEvent& to, CopyContext& ctx);
};

}  // namespace engine
