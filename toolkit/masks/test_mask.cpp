/*
 * Turns a hold-drag into wipes on a mask. Start hooks the recognizer up twice, to this object's
 * listener and to the gesture dispatcher, and OnDestroy undoes both. In between, OnDrag converts
 * the touch to a world point and WipeAt maps that point to mask pixels.
 */
#include "toolkit/masks/test_mask.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "toolkit/masks/mask_brush.h"

void TestMask::Start() {
  dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
  // The lambda captures this, so the listener has to be removed before the object goes away;
  // listenerId_ is kept for that.
  listenerId_ = dragRecognizer->gestureRecognizedEvent.Add(
      *this, [this](HoldDragRecognizer& recognizer) { OnDrag(recognizer); });
  engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
}

void TestMask::OnDestroy() {
  // Null when Start never ran.
  if (!dragRecognizer) return;
  dragRecognizer->gestureRecognizedEvent.Remove(listenerId_);
  engine::GestureDispatcher::RemoveGestureRecognizer(dragRecognizer);
}

void TestMask::OnDrag(HoldDragRecognizer& recognizer) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vector2 touch = recognizer.touchLocation();
  const engine::Vector3 point = camera->ScreenToWorldPoint(engine::Vector3(touch.x, touch.y, 0));
  switch (recognizer.state()) {
    case engine::GestureRecognizerState::RecognizedAndStillRecognizing:
      WipeAt(point);
      break;
    case engine::GestureRecognizerState::Began:
      dragStartPoint = point;
      break;
    default:
      break;
  }
}

void TestMask::WipeAt(const engine::Vector3& point) {
  engine::BoxCollider2D* collider = colliderToCheck.get();
  WritableMaskRenderer2* target = mask.get();
  if (!collider || !collider->OverlapPoint(engine::Vector2(point.x, point.y))) return;
  const engine::Vector3 origin = collider->transform().position();
  const engine::Vector2 size = collider->size;
  // With the collider at x = 0 and 200 wide, a point at x = 50 gives (50 + 100) / 200 = 0.75,
  // which is pixel 192 of a 256 wide mask. v is flipped because mask rows count from the top: at
  // height 100, y = 25 gives (100 - 75) / 100 = 0.25.
  const float u = (point.x - origin.x + size.x / 2) / size.x;
  const float v = (size.y - (point.y - origin.y + size.y / 2)) / size.y;
  engine::Log::Debug(MaskBrush::DecimalText(u) + "-" + MaskBrush::DecimalText(v), this);
  if (target)
    target->ClearCircleMask(engine::Vector2(u * target->textureSize.x, v * target->textureSize.y),
                            kWipeRadius);
}
