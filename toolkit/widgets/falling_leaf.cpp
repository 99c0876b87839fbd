/*
 * Moves the leaf by its speed times the frame time and destroys its object past a height limit.
 */
#include "toolkit/widgets/falling_leaf.h"

#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/time/time.h"

void FallingLeaf::Start() {
  rectTransform = GetComponent<engine::ui::RectTransform>();
}

void FallingLeaf::Update() {
  engine::ui::RectTransform* rect = rectTransform.get();
  if (!rect) return;
  // At the default speed, 2 seconds shift it by (-2, 30).
  const engine::Vector2 p = rect->anchoredPosition() + speed * engine::Time::deltaTime();
  rect->SetAnchoredPosition(p);
  if (p.y > 1000) engine::Destroy(&sceneObject());
}
