/*
 * Turns the reports of a hold-and-drag recognizer into movement of the object. A press is accepted
 * or refused once, when it begins, and that decision holds for the later reports until the gesture
 * completes. Screen points are converted to world points both for testing the collider and for
 * placing the object.
 */
#include "demo_content/scene_support/drag_follower.h"

#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/widgets/world_input_gate.h"

using engine::GestureRecognizerState;

void DragFollower::Start() {
  recognizer_ = std::make_shared<HoldDragRecognizer>(holdSeconds);
  recognizer_->gestureRecognizedEvent.Add(*this,
                                          [this](HoldDragRecognizer& r) { OnRecognized(r); });
  recognizer_->gestureCompleteEvent.Add(*this, [this](HoldDragRecognizer&) { OnComplete(); });
  engine::GestureDispatcher::AddGestureRecognizer(recognizer_, this);
}

// The handlers capture `this` and the recognizer is shared, so both the registration and the
// handlers are removed here. Without a recognizer, as before Start, there is nothing to undo.
void DragFollower::OnDestroy() {
  if (!recognizer_) return;
  engine::GestureDispatcher::RemoveGestureRecognizer(recognizer_);
  recognizer_->gestureRecognizedEvent.RemoveAll();
  recognizer_->gestureCompleteEvent.RemoveAll();
  recognizer_.reset();
}

engine::Vector3 DragFollower::WorldPoint(const engine::Vector2& screenPoint) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return engine::Vector3(screenPoint.x, screenPoint.y, 0);
  return camera->ScreenToWorldPoint(engine::Vector3(screenPoint.x, screenPoint.y, 0));
}

bool DragFollower::Hits(const engine::Vector2& screenPoint) const {
  const engine::Collider2D* collider = GetComponent<engine::Collider2D>();
  if (!collider) return false;
  const engine::Vector3 world = WorldPoint(screenPoint);
  return collider->OverlapPoint(engine::Vector2(world.x, world.y));
}

void DragFollower::OnRecognized(HoldDragRecognizer& recognizer) {
  const engine::Vector2 at = recognizer.touchLocation();
  if (recognizer.state() == GestureRecognizerState::Began) {
    // The recognizer reports every press on screen: only one on this object grabs it.
    grabbed_ = WorldInputGate::MayAct(at, *this) && Hits(at);
    if (!grabbed_) return;
    pressTime = engine::Time::realtimeSinceStartup();
    firstMoveTime = -1;
    const engine::Vector3 world = WorldPoint(at);
    // Keeps the object from jumping to the finger: grabbed at x 4.5 while it stands at 5, the
    // offset is 0.5, and a finger at 7 puts it at 7.5.
    grabOffset_ = transform().position() - engine::Vector3(world.x, world.y, 0);
    return;
  }
  if (!grabbed_) return;
  // A tenth of a millisecond of slack for the frame clock's rounding.
  const float now = engine::Time::realtimeSinceStartup();
  // With a hold of 0.1, reports before about 0.0999 seconds are ignored, yet the press stays
  // grabbed.
  if (now - pressTime < holdSeconds - 1e-4f) return;
  isDragging = true;
  const engine::Vector3 world = WorldPoint(at);
  engine::Vector3 target = engine::Vector3(world.x, world.y, 0) + grabOffset_;
  // Dragging keeps the object's current depth.
  target.z = transform().position().z;
  if (firstMoveTime < 0 && !(target == transform().position())) firstMoveTime = now;
  transform().SetPosition(target);
}

// A press released before the hold time never set isDragging, so it is not counted.
void DragFollower::OnComplete() {
  if (grabbed_ && isDragging) ++completedDrags;
  grabbed_ = false;
  isDragging = false;
}
