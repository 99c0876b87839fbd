/*
 * Turns taps into an immediate and a delayed click event. The recognizer made at start calls
 * HandleTap, which filters the tap and raises OnClick; the delayed event follows at once or from a
 * later OnUpdateCore. Times come from RealTime.
 */
#include "toolkit/widgets/ui_button.h"

#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "toolkit/real_time.h"
#include "toolkit/widgets/world_input_gate.h"

void UIButton::OnStartCore() {
  if (tapRecognizer) return;
  tapRecognizer = std::make_shared<engine::TapRecognizer>(1.0f, 100.0f);
  tapRecognizer->gestureRecognizedEvent.Add(
      *this, [this](engine::TapRecognizer& r) { HandleTap(r.touchLocation()); });
  engine::GestureDispatcher::AddGestureRecognizer(tapRecognizer, this);
}

void UIButton::HandleTap(const engine::Vector2& screenPoint) {
  if (!isEnabled || !AreParentsEnabled()) return;
  // Nothing under a popup or a screen-space control reacts.
  if (!WorldInputGate::MayAct(screenPoint, *this)) return;
  const float now = RealTime::time();
  if (!quickTapEnabled && now - lastClickTime < kGuardSeconds) return;
  if (!ContainsScreenPoint(screenPoint)) return;
  // Set only for taps that pass every test, so a miss does not start the guard interval.
  lastClickTime = now;
  OnClick.Invoke(*this);
  // eventDelay only chooses between now and later; the wait itself is kDelayedClickSeconds. A
  // further click during the wait restarts it, giving one delayed event.
  if (eventDelay <= 0)
    OnClickDelayed.Invoke(*this);
  else
    clickTime = now;
}

bool UIButton::ContainsScreenPoint(const engine::Vector2& screenPoint) const {
  engine::Camera* camera = engine::Camera::main();
  engine::Collider2D* collider = GetComponent<engine::Collider2D>();
  if (!camera || !collider) return false;
  const engine::Vector3 world =
      camera->ScreenToWorldPoint(engine::Vector3(screenPoint.x, screenPoint.y, 0));
  return collider->OverlapPoint(engine::Vector2(world.x, world.y));
}

void UIButton::OnUpdateCore() {
  if (clickTime == -1) return;
  if (RealTime::time() - clickTime > kDelayedClickSeconds) {
    // -1 means nothing is pending. Cleared before the event, so a click made by a handler can set
    // a new time.
    clickTime = -1;
    OnClickDelayed.Invoke(*this);
  }
}

void UIButton::OnDestroyCore() {
  if (!tapRecognizer) return;
  engine::GestureDispatcher::RemoveGestureRecognizer(tapRecognizer);
  tapRecognizer->gestureRecognizedEvent.RemoveAll();
  tapRecognizer.reset();
}
