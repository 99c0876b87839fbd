// TestMask: a manual test fixture that wipes a WritableMaskRenderer2 along a finger drag
// over a 2D box collider.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/masks/writable_mask_renderer2.h"

namespace engine {
class BoxCollider2D;
}

class TestMask : public engine::Behaviour {
 public:
  static constexpr int kWipeRadius = 30;

  // The area a drag wipes; its size maps onto the whole mask.
  engine::Ref<engine::BoxCollider2D> colliderToCheck;
  engine::Ref<WritableMaskRenderer2> mask;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  // World point where the current drag went down.
  engine::Vector3 dragStartPoint;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnDrag(HoldDragRecognizer& recognizer);
  // Wipes a disc at the world point when it lies inside colliderToCheck.
  void WipeAt(const engine::Vector3& point);

  int listenerId_ = 0;
};
