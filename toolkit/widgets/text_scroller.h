// TextScroller: drags a tall UILabel (credits) up and down between minY and the point where
// its bottom shows, by drags that begin inside dragArea.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

class HoldDragRecognizer;
class UILabel;
namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

class TextScroller : public engine::Behaviour {
 public:
  // What the label's height leaves visible of the view.
  static constexpr float kVisibleHeight = 470;

  float minY = 0;
  float maxY = 0;
  engine::Ref<engine::Collider2D> dragArea;
  engine::Vector2 dragTouchStartPoint;
  engine::Vector3 dragCreditsStartPoint;
  engine::Ref<UILabel> text;
  bool isInitialized = false;
  engine::Transform* transf = nullptr;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnDrag(HoldDragRecognizer& recognizer);
  void Release();
};
