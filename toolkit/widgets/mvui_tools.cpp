/*
 * Creates, names, activates and layers scene objects, and finds the camera that draws a layer.
 * Activate and SetLayer recurse down the hierarchy, while GetObjectsNameHierarchy climbs to the
 * root. Activation changes go through SetActiveSelf, and null objects are tolerated by the
 * activation, layer and query helpers.
 */
#include "toolkit/widgets/mvui_tools.h"

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"

engine::SceneObject* MVUITools::AddChild(engine::SceneObject* parent) {
  if (!parent) return engine::SceneObject::Create();
  engine::SceneObject* child = engine::SceneObject::Create("New Object", &parent->transform());
  engine::Transform& t = child->transform();
  t.SetLocalPosition(engine::Vector3::zero());
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetLocalScale(engine::Vector3::one());
  child->layer = parent->layer;
  return child;
}

engine::Camera* MVUITools::FindCameraForLayer(int layer) {
  if (layer < 0 || layer > 31) return nullptr;
  // The range check must come first, as shifting a 32-bit value by a negative count or by 32 or
  // more is undefined. Unsigned arithmetic lets layer 31 use the top bit.
  const uint32_t bit = uint32_t{1} << layer;
  for (engine::Camera* camera : FindActive<engine::Camera>()) {
    if (camera->enabled() && (static_cast<uint32_t>(camera->cullingMask) & bit) != 0) return camera;
  }
  return nullptr;
}

std::string MVUITools::GetObjectsNameHierarchy(const engine::SceneObject* object) {
  if (!object) return "";
  std::string path = object->name;
  for (const engine::SceneObject* o = object->parent(); o; o = o->parent())
    path = o->name + "\\" + path;
  return path;
}

void MVUITools::DestroyImmediate(engine::Object* object) {
  engine::DestroyImmediate(object);
}

void MVUITools::Activate(engine::Transform* transform) {
  if (!transform) return;
  SetActiveSelf(&transform->sceneObject(), true);
  // All children are examined before any is switched on. With A and B both off, both are
  // activated; with B already on, A stays off. Merging the two loops would let an activated child
  // influence the decision for its siblings.
  const int count = transform->childCount();
  for (int i = 0; i < count; ++i)
    if (transform->GetChild(i)->sceneObject().activeSelf()) return;
  // Re-read the count: an OnEnable above may have added or removed children.
  for (int i = 0; i < transform->childCount(); ++i) Activate(transform->GetChild(i));
}

void MVUITools::Deactivate(engine::Transform* transform) {
  if (transform) SetActiveSelf(&transform->sceneObject(), false);
}

void MVUITools::SetActiveSelf(engine::SceneObject* object, bool state) {
  if (object) object->SetActive(state);
}

bool MVUITools::IsActive(const engine::Component* component) {
  if (!component) return false;
  // The cast gives null for a component that is not a Behaviour, which then depends on its
  // object's state alone.
  const auto* behaviour = dynamic_cast<const engine::Behaviour*>(component);
  if (behaviour && !behaviour->enabled()) return false;
  return component->sceneObject().activeInHierarchy();
}

bool MVUITools::GetActive(const engine::SceneObject* object) {
  return object && object->activeInHierarchy();
}

void MVUITools::SetLayer(engine::SceneObject* object, int layer) {
  if (!object) return;
  object->layer = layer;
  for (const auto& child : object->children()) SetLayer(child.get(), layer);
}

engine::Vector3 MVUITools::Round(const engine::Vector3& v) {
  return {engine::Mathf::Round(v.x), engine::Mathf::Round(v.y), engine::Mathf::Round(v.z)};
}
