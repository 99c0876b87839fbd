// FallingLeaf: a background leaf that drifts by `speed` units per second of scaled time and
// destroys its object once it has risen above y = 1000.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"

class FallingLeaf : public engine::Behaviour {
 public:
  engine::Vector2 speed = engine::Vector2(-1, 15);
  engine::Ref<engine::ui::RectTransform> rectTransform;

  void Start() override;
  void Update() override;
};
