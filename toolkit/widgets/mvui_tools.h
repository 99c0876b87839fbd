// Scene helpers of the widget toolkit: child creation, type names, lookups, activation and
// layer changes down a hierarchy, and pixel rounding. The operations that work on widgets
// and panes (collider fitting, depths, pixel-perfect layout) join this class with them.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace engine {
class BoxCollider2D;
class Camera;
}  // namespace engine

class MVUITools {
 public:
  // A new object; with a parent, under it at zero local position, identity rotation and
  // unit scale, on the parent's layer.
  static engine::SceneObject* AddChild(engine::SceneObject* parent);
  // As AddChild, named by GetTypeName<T>, with a T added (its Awake runs inside this call).
  template <class T>
  static T* AddChild(engine::SceneObject* parent) {
    engine::SceneObject* child = AddChild(parent);
    child->name = GetTypeName<T>();
    return child->AddComponent<T>();
  }

  // The type's name without a leading "UI" ("UILabel" gives "Label"), else without the
  // engine's namespace ("engine::Camera" gives "Camera").
  template <class T>
  static std::string GetTypeName() {
    std::string name = engine::TypeNameOf(typeid(T));  // already without "engine::"
    if (name.starts_with("UI")) name.erase(0, 2);
    return name;
  }

  // Every T of the loaded scenes, inactive objects included.
  template <class T>
  static std::vector<T*> FindAll() {
    return engine::FindObjectsOfType<T>(true);
  }
  // Every T on an active object.
  template <class T>
  static std::vector<T*> FindActive() {
    return engine::FindObjectsOfType<T>(false);
  }
  // The T on the object, else on its nearest ancestor that has one; null for null.
  template <class T>
  static T* FindInParents(const engine::SceneObject* object) {
    return object ? object->GetComponentInParent<T>() : nullptr;
  }
  template <class T>
  static T* FindInParents(const engine::Transform* transform) {
    return transform ? transform->GetComponentInParent<T>() : nullptr;
  }

  // The first active, enabled camera whose culling mask has the layer's bit; null when
  // none has it or the layer is outside 0..31.
  static engine::Camera* FindCameraForLayer(int layer);
  // Names from the root down to the object, joined by a backslash: "Root\Panel\Button".
  static std::string GetObjectsNameHierarchy(const engine::SceneObject* object);

  // Destroys the object or component at once; nothing for null.
  static void DestroyImmediate(engine::Object* object);
  // Activates the object; unless one of its direct children is already active, activates
  // every child the same way. A branch someone switched on stays as it was set up.
  static void Activate(engine::Transform* transform);
  static void Deactivate(engine::Transform* transform);
  static void SetActiveSelf(engine::SceneObject* object, bool state);
  // The component exists, is enabled (components without a switch always are) and its
  // object is active in the hierarchy.
  static bool IsActive(const engine::Component* component);
  // The object exists and is active in the hierarchy.
  static bool GetActive(const engine::SceneObject* object);
  // Sets the layer on the object and every descendant.
  static void SetLayer(engine::SceneObject* object, int layer);

  // Each component to the nearest integer, halves to the even neighbour.
  static engine::Vector3 Round(const engine::Vector3& v);

  // Fits the box collider on the object (or the given one) to the widgets under its
  // object: centre and size of their bounds in the object's space. Widget colliders are
  // 2D boxes, like every collider input is tested against.
  static void UpdateWidgetCollider(engine::SceneObject* object, bool considerInactive = false);
  static void UpdateWidgetCollider(engine::BoxCollider2D* box, bool considerInactive = false);
  // One more than the largest depth of the widgets under the object (0 without any).
  static int CalculateNextDepth(engine::SceneObject* object);
  // Adds the adjustment to every pane's depth under an object that carries a pane (returns
  // 1), else to every widget's depth under it (returns 2); 0 for no object. Inactive
  // objects count.
  static int AdjustDepth(engine::SceneObject* object, int adjustment);
  // Makes the widgets' distinct depths consecutive from 0, keeping their order and ties.
  static void NormalizeWidgetDepths();
  // Depth first over the object and its descendants: the widget makes itself pixel-perfect,
  // then local position and scale are rounded.
  static void MakePixelPerfect(engine::Transform* transform);
};
