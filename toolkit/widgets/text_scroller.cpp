/*
 * Moves a label vertically with a hold-and-drag gesture, within limits worked out from its height.
 * The first Update after each enable resets the position, computes the limits and registers the
 * recognizer; OnDrag then moves the label, and Release undoes the registration on disable or
 * destroy.
 */
#include "toolkit/widgets/text_scroller.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/world_input_gate.h"

void TextScroller::Start() {
  transf = &transform();
  text = GetComponent<UILabel>();
}

void TextScroller::Update() {
  // Release clears this flag, so the label returns to minY each time the component is enabled
  // again.
  if (isInitialized) return;
  isInitialized = true;
  if (!transf) transf = &transform();
  engine::Vector3 p = transf->position();
  p.y = minY;
  transf->SetPosition(p);
  // With minY -100 and a height of 1000, maxY is -100 + 1000 - 470 = 430.
  const float height = text ? static_cast<float>(text->height()) : 0.0f;
  // A label shorter than the view does not scroll (rather than clamp to an empty range).
  maxY = std::max(minY, minY + height - kVisibleHeight);
  if (!dragRecognizer) {
    dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
    dragRecognizer->gestureRecognizedEvent.Add(*this, [this](HoldDragRecognizer& r) { OnDrag(r); });
    dragRecognizer->gestureCompleteEvent.Add(
        *this, [this](HoldDragRecognizer&) { dragTouchStartPoint = engine::Vector2(); });
    engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
  }
}

void TextScroller::OnDrag(HoldDragRecognizer& recognizer) {
  const engine::Vector2 screen = recognizer.touchLocation();
  engine::Vector2 point = screen;
  if (const engine::Camera* camera = engine::Camera::main()) {
    const engine::Vector3 w = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
    point = engine::Vector2(w.x, w.y);
  }
  if (recognizer.state() == engine::GestureRecognizerState::Began) {
    // A drag that begins elsewhere leaves the start point at zero, and the later moves are then
    // ignored.
    const engine::Collider2D* area = dragArea.get();
    if (area && area->OverlapPoint(point) && WorldInputGate::MayAct(screen, *this)) {
      dragTouchStartPoint = point;
      dragCreditsStartPoint = transf->position();
    }
    return;
  }
  if (recognizer.state() != engine::GestureRecognizerState::RecognizedAndStillRecognizing) return;
  // The zero vector stands for no accepted drag. The squared length is compared, so 1e-10
  // corresponds to a distance of 1e-5.
  if (dragTouchStartPoint.x * dragTouchStartPoint.x +
          dragTouchStartPoint.y * dragTouchStartPoint.y <
      1e-10f)
    return;
  // Measured from the start of the drag, not from the last move: touch from 2 to 5 with the label
  // at 10 gives 13, then clamped.
  const float y = std::clamp(point.y + dragCreditsStartPoint.y - dragTouchStartPoint.y, minY, maxY);
  transf->SetPosition(engine::Vector3(dragCreditsStartPoint.x, y, dragCreditsStartPoint.z));
}

// Runs from both OnDisable and OnDestroy; the second call finds no recognizer and stops.
void TextScroller::Release() {
  isInitialized = false;
  if (!dragRecognizer) return;
  engine::GestureDispatcher::RemoveGestureRecognizer(dragRecognizer);
  dragRecognizer->gestureRecognizedEvent.RemoveAll();
  dragRecognizer->gestureCompleteEvent.RemoveAll();
  dragRecognizer.reset();
}

void TextScroller::OnDisable() {
  Release();
}
void TextScroller::OnDestroy() {
  Release();
}
