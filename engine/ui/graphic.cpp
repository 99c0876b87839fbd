/*
 * Supplies what drawable UI elements share: finding their canvas and RectTransform, a default
 * material, a plain quad as mesh, and the hit test. Raycast runs its cheap checks first, the flags
 * and then the rectangle, and only then asks the filters up the hierarchy.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {
namespace {

// Built on the first call and then shared by every graphic without its own material, so a change
// to it shows on all of them. If neither shader is found the material has none, and the canvas
// renderer skips such graphics.
std::shared_ptr<Material> DefaultMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto shader = Shader::Find(Shader::kSpriteDefault);
    if (!shader) shader = Shader::Find(Shader::kUnlitTransparent);
    return std::make_shared<Material>(shader);
  }();
  return material;
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  for (const SceneObject* o = &sceneObject(); o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->enabled()) return c;
  return nullptr;
}

std::shared_ptr<Material> Graphic::materialForRendering() const {
  return material ? material : DefaultMaterial();
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  mesh.AddQuad(rt->rect(), Rect(0, 0, 1, 1), Color32(color));
}

bool Graphic::ContainsScreenPoint(const Vector2& screenPoint) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  if (!ContainsScreenPoint(screenPoint)) return false;
  // One refusal anywhere up to the scene root rejects the point. Filters that are disabled
  // behaviours are passed over.
  for (const SceneObject* o = &sceneObject(); o; o = o->parent()) {
    for (const auto& component : o->components()) {
      auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
      if (!filter) continue;
      if (auto* b = dynamic_cast<const Behaviour*>(component.get()); b && !b->enabled()) continue;
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  }
  return true;
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) sceneObject().AddComponent<RectTransform>();
}

}  // namespace engine::ui
