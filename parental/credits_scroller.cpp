/*
 * Moves the credits upward each frame until a drag takes over, and hands control back after a
 * pause. The first Update, and the first after a disable, puts them at minY and registers a drag
 * recognizer. Its events lead to OnDrag and OnDragEnd, which share isAutomatic, dragging and
 * lastTimeStopped with Update. Disabling or destroying the component unregisters the recognizer.
 */
#include "parental/credits_scroller.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "toolkit/gestures/hold_drag_recognizer.h"

void CreditsScroller::Awake() {
  transf = &transform();
}

void CreditsScroller::Initialize() {
  isInitialized = true;
  engine::Vector3 p = transf->position();
  p.y = minY;
  transf->SetPosition(p);
  if (dragRecognizer) return;
  dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
  dragRecognizer->gestureRecognizedEvent.Add(*this, [this](HoldDragRecognizer& r) {
    // The drag area and the credits are in world space, so the touch is converted; without a main
    // camera the screen point is used as it is.
    const engine::Vector2 screen = r.touchLocation();
    engine::Vector2 point = screen;
    if (const engine::Camera* camera = engine::Camera::main()) {
      const engine::Vector3 w = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
      point = engine::Vector2(w.x, w.y);
    }
    OnDrag(static_cast<int>(r.state()), point);
  });
  dragRecognizer->gestureCompleteEvent.Add(*this, [this](HoldDragRecognizer&) { OnDragEnd(); });
  engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
}

void CreditsScroller::Update() {
  if (!isInitialized) Initialize();
  const float dt = engine::Time::deltaTime();
  if (isAutomatic) {
    engine::Vector3 p = transf->position();
    if (p.y < maxY) {
      p.y += speed * dt;
      transf->SetPosition(p);
      endingTimeAccumulator = 0;
    } else {
      // Time at the top adds up only while scrolling is automatic, and a step below maxY clears
      // it.
      endingTimeAccumulator += dt;
      if (endingTimeAccumulator > 2) {
        CreditsEnded.Invoke(*this);
        endingTimeAccumulator = 0;
      }
    }
  } else if (!dragging && engine::Time::time() - lastTimeStopped > automaticRestartDelay) {
    isAutomatic = true;
  }
}

void CreditsScroller::OnDrag(int state, engine::Vector2 point) {
  if (state == static_cast<int>(engine::GestureRecognizerState::Began)) {
    const engine::Collider2D* area = dragArea.get();
    // A touch that begins outside the area leaves dragging false, so its later moves are ignored
    // and the scrolling goes on.
    if (!area || !area->OverlapPoint(point)) return;
    dragTouchStartPoint = point;
    dragCreditsStartPoint = transf->position();
    dragging = true;
    isAutomatic = false;
    return;
  }
  if (state != static_cast<int>(engine::GestureRecognizerState::RecognizedAndStillRecognizing) ||
      !dragging)
    return;
  // The credits keep their offset from the finger: a touch at y 3 with the credits at 10, moved to
  // 5, gives 12, held within the bounds. The clamp needs minY to be no greater than maxY.
  const float y = std::clamp(point.y + dragCreditsStartPoint.y - dragTouchStartPoint.y, minY, maxY);
  transf->SetPosition(engine::Vector3(dragCreditsStartPoint.x, y, dragCreditsStartPoint.z));
}

void CreditsScroller::OnDragEnd() {
  dragTouchStartPoint = engine::Vector2();
  dragging = false;
  lastTimeStopped = engine::Time::time();
}

// Can run twice, on disable and on destroy; the second call stops at the null check.
void CreditsScroller::Release() {
  isInitialized = false;
  if (!dragRecognizer) return;
  engine::GestureDispatcher::RemoveGestureRecognizer(dragRecognizer);
  dragRecognizer->gestureRecognizedEvent.RemoveAll();
  dragRecognizer->gestureCompleteEvent.RemoveAll();
  dragRecognizer.reset();
}

void CreditsScroller::OnDisable() {
  Release();
}

void CreditsScroller::OnDestroy() {
  Release();
}
