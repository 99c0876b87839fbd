/*
 * Forwards the lifecycle hooks and keeps the list of layers that can switch input off. Start fills
 * that list before OnStartCore, so a subclass can call AreParentsEnabled there; with no layers it
 * gives true.
 */
#include "toolkit/widgets/ui_component.h"

#include "engine/core/scene_object.h"
#include "toolkit/widgets/ui_layer.h"

void UIComponent::Start() {
  parentLayers.clear();
  for (const engine::SceneObject* o = &sceneObject(); o; o = o->parent())
    for (UILayer* layer : o->GetComponents<UILayer>()) parentLayers.emplace_back(layer);
  OnStartCore();
}

void UIComponent::Update() {
  OnUpdateCore();
}

void UIComponent::OnDestroy() {
  OnDestroyCore();
}

void UIComponent::OnEnable() {
  OnEnableCore();
}

bool UIComponent::AreParentsEnabled() const {
  for (const engine::Ref<UILayer>& layer : parentLayers)
    if (const UILayer* l = layer.get(); l && !l->isEnabled) return false;
  return true;
}
