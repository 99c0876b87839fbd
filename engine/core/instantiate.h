// Instantiate: deep copies of objects and templates. The copy is built completely in a
// detached scene (names, tags, layers, active flags, local transforms, every registered
// component field by field), then placed in the current scene or under the parent, and
// only then do its creation hooks run, in tree order. The copy's root is named after the
// original followed by "(Clone)". A reference that points inside the copied tree points
// at the copy; one that points outside keeps its target.
//
// Placement: without a parent the copy stands where the original stands in the world.
// With a parent, keepWorld false keeps the original's local position, rotation and scale
// under the new parent; true keeps its world values. The position form takes a world
// position and rotation. A template's root values count as its world values.
//
// The returned pointer is valid for the current call; keep a Ref<> to hold on to it.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class SceneObject;
class Template;
class Transform;

SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                         bool keepWorld = false);
SceneObject* Instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);

// Null after an error log when the template is null.
SceneObject* Instantiate(const std::shared_ptr<Template>& original, Transform* parent = nullptr,
                         bool keepWorld = false);
SceneObject* Instantiate(const std::shared_ptr<Template>& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);

// Copies the component's object and returns the matching component of the copy (null
// when its type is not registered, so it was not copied).
Component* InstantiateComponent(const Component& original, Transform* parent, bool keepWorld);
Component* InstantiateComponent(const Component& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original,
                                                        Transform* parent = nullptr,
                                                        bool keepWorld = false) {
  return dynamic_cast<T*>(InstantiateComponent(original, parent, keepWorld));
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  return dynamic_cast<T*>(InstantiateComponent(original, position, rotation, parent));
}

}  // namespace engine
