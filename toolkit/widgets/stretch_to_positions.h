// StretchToPositions (a sprite) and StretchToPositionsUI (a screen-space rectangle): a line
// from startPoint to endPoint, followed every frame. Callers write the two points.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class SpriteRenderer;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

class StretchToPositions : public engine::Behaviour {
 public:
  engine::Vector3 startPoint;
  engine::Vector3 endPoint;
  float initialWidth = 1;
  engine::Transform* mTransform = nullptr;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void Start() override;
  // A sprite of no width cannot be stretched: the scale is left alone.
  void Update() override;
};

class StretchToPositionsUI : public engine::Behaviour {
 public:
  engine::Vector3 startPoint;
  engine::Vector3 endPoint;
  float initialWidth = 1;
  engine::Ref<engine::ui::RectTransform> mTransform;

  void Start() override;
  void Update() override;
};
