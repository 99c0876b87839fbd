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
  // added, each guarded. An entry whose target is gone is skipped with a warning; a
  // listener removed by an earlier call is not called.
  void Invoke();

  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  // Listeners added in code; the configured entries stay.
  void RemoveAllListeners();
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  std::vector<Entry>& entries() { return entries_; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  bool HasListener(int id) const;

  std::vector<Entry> entries_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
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
