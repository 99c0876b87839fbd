// Component helpers: fetch a component of the same object, adding it when missing.
#pragma once

#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

class MethodExtensionForComponentTransform {
 public:
  // The T on the component's object; with none there, a new T added to that object (its
  // Awake runs inside this call when the object is active).
  template <class T>
  static T* GetOrAddComponent(engine::Component& component) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    if (T* existing = component.GetComponent<T>()) return existing;
    return component.sceneObject().AddComponent<T>();
  }
};
