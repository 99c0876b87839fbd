// Small builders for the UI tests: a root canvas and rectangles placed on it.
#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui_test {

inline ui::Canvas* MakeCanvas(engine::testing::World& world, const std::string& name = "Canvas") {
  SceneObject* o = world.Create(name);
  o->AddComponent<ui::RectTransform>();
  return o->AddComponent<ui::Canvas>();
}

// A point-anchored rectangle of this size whose centre is `anchored` from its parent's
// centre.
inline ui::RectTransform* MakeRect(engine::testing::World& world, const std::string& name,
                                   Transform& parent, Vector2 size, Vector2 anchored = {}) {
  SceneObject* o = world.Create(name, &parent);
  auto* rect = o->AddComponent<ui::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(anchored);
  return rect;
}

}  // namespace engine::ui_test
