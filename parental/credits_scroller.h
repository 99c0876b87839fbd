// CreditsScroller: credits that rise on their own from minY to maxY and can be dragged
// within those bounds; the automatic scrolling resumes a moment after the finger lifts.
// At the top it raises CreditsEnded about every 2 s.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine
class HoldDragRecognizer;

class CreditsScroller : public engine::Behaviour {
 public:
  float minY = 0;
  float maxY = 0;
  float speed = 50;
  float automaticRestartDelay = 1;
  engine::Ref<engine::Collider2D> dragArea;
  engine::Event<CreditsScroller&> CreditsEnded;
  engine::Vector2 dragTouchStartPoint;
  // A drag is in progress (kept apart from the start point, which may well be (0, 0)).
  bool dragging = false;
  engine::Vector3 dragCreditsStartPoint;
  bool isInitialized = false;
  bool isAutomatic = true;
  float lastTimeStopped = 0;
  float endingTimeAccumulator = 0;
  engine::Transform* transf = nullptr;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The recognizer's two events; public for tests.
  void OnDrag(int state, engine::Vector2 worldPoint);
  void OnDragEnd();

 private:
  void Initialize();
  void Release();
};
