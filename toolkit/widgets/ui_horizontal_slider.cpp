/*
 * Turns a hold-drag into a value between 0 and 1 and a knob position. Start registers the
 * recognizer, takes the knob's present x as the left end and places the knob. A drag that begins
 * on the collider stores its point in dragStartPoint, which later steps need to be non-zero, and
 * the end of the gesture clears it.
 */
#include "toolkit/widgets/ui_horizontal_slider.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/widgets/world_input_gate.h"

namespace {

engine::Vector2 ToWorld(const engine::Vector2& screen) {
  const engine::Camera* camera = engine::Camera::main();
  // Without a main camera the screen point itself serves as the world point.
  if (!camera) return screen;
  const engine::Vector3 w = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
  return engine::Vector2(w.x, w.y);
}

bool IsZero(const engine::Vector2& v) {
  return v.x * v.x + v.y * v.y < 1e-10f;
}

}  // namespace

void UIHorizontalSlider::OnStartCore() {
  if (!dragRecognizer) {
    dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
    dragRecognizer->gestureRecognizedEvent.Add(*this, [this](HoldDragRecognizer& r) { OnDrag(r); });
    dragRecognizer->gestureCompleteEvent.Add(
        *this, [this](HoldDragRecognizer&) { dragStartPoint = engine::Vector2(); });
    engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
  }
  transf = &transform();
  sliderStartX = transf->position().x;
  PlaceKnob();
}

void UIHorizontalSlider::SetValue(float value) {
  _value = value;
  // Before start the value is only stored; OnStartCore then places the knob by it.
  if (transf) PlaceKnob();
}

void UIHorizontalSlider::PlaceKnob() {
  engine::Vector3 p = transf->position();
  // With a start of 10, a width of 100 and a value of 0.25 the knob stands at 35.
  p.x = sliderStartX + sliderWidth * _value;
  transf->SetPosition(p);
}

void UIHorizontalSlider::OnDrag(HoldDragRecognizer& recognizer) {
  // Tested at every step, so switching input off in mid-drag stops the knob where it is.
  if (!isEnabled || !AreParentsEnabled()) return;
  const engine::Vector2 point = ToWorld(recognizer.touchLocation());
  if (recognizer.state() == engine::GestureRecognizerState::Began) {
    // A press on a popup or a screen-space control belongs to it.
    if (!WorldInputGate::MayAct(recognizer.touchLocation(), *this)) return;
    const engine::Collider2D* collider = GetComponent<engine::Collider2D>();
    if (collider && collider->OverlapPoint(point)) dragStartPoint = point;
    return;
  }
  if (recognizer.state() != engine::GestureRecognizerState::RecognizedAndStillRecognizing) return;
  if (IsZero(dragStartPoint)) return;
  // From 10 with width 100, a point at 135 is cut to 110 and gives 1. The max keeps the upper
  // bound from falling below the lower one, which std::clamp does not allow.
  const float x = std::clamp(point.x, sliderStartX, sliderStartX + std::max(sliderWidth, 0.0f));
  // A width of 0 or less has no fraction to give.
  SetValue(sliderWidth > 0 ? (x - sliderStartX) / sliderWidth : 0.0f);
  OnValueChanged.Invoke(*this);
}

void UIHorizontalSlider::OnDestroyCore() {
  if (!dragRecognizer) return;
  engine::GestureDispatcher::RemoveGestureRecognizer(dragRecognizer);
  dragRecognizer->gestureRecognizedEvent.RemoveAll();
  dragRecognizer->gestureCompleteEvent.RemoveAll();
  dragRecognizer.reset();
}
