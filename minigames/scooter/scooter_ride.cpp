/*
 * Runs the scooter ride in two variants that move layers sideways with the finger until motoretta
 * comes close enough to tronco. dragScreen takes its input from a drag recognizer, turns it into a
 * speed that fades out, and shows a hint panel after idle time; dragScreenUsu reads the touch
 * directly and works with physics bodies. In both, endReached closes Update for good, then a
 * delayed routine calls LoadNextSnowballScene, which finds the host through the type registry.
 */
#include "minigames/scooter/scooter_ride.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time/time.h"
#include "toolkit/gestures/hold_drag_recognizer.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace scooter {

// Returns true once the host's method has been invoked, which says nothing about whether the load
// succeeds.
bool LoadNextSnowballScene() {
  // The host is looked up by its registered name: the ride works under it without
  // depending on the host's code.
  const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  for (engine::Behaviour* b : engine::FindObjectsOfType<engine::Behaviour>()) {
    if (!registry.IsA(*b, "Minigame03Manager")) continue;
    const engine::TypeInfo* type = registry.TypeOf(*b);
    const engine::MethodInfo* method = type ? type->FindMethod("LoadNextScene") : nullptr;
    // A host without the method ends the search, so this case also reaches the error below and
    // returns false.
    if (!method) break;
    method->invoke(*b, {});
    return true;
  }
  engine::Log::Error("No Minigame03Manager found");
  return false;
}

}  // namespace scooter

namespace {

// Ignores depth, since layers may lie at different z. A missing object gives infinity, which is
// below no threshold, so the ride cannot end by accident.
float Distance2D(engine::SceneObject* a, engine::SceneObject* b) {
  if (!a || !b) return INFINITY;
  engine::Vector3 p = a->transform().position(), q = b->transform().position();
  return std::hypot(p.x - q.x, p.y - q.y);
}

// Turns at most the first two entries; further ones are ignored and empty references skipped.
void TurnWheels(const std::vector<engine::Ref<engine::SceneObject>>& wheels, float degrees) {
  for (size_t i = 0; i < wheels.size() && i < 2; ++i)
    if (engine::SceneObject* w = wheels[i].get())
      w->transform().Rotate(engine::Vector3(0, 0, degrees), true);
}

}  // namespace

// --- dragScreen ---

void dragScreen::Start() {
  // Starts the idle clock five seconds in the past, so the first hint comes sooner than one after
  // a real drag.
  lastTimeMoved = engine::Time::time() - 5;
  // Guards against a second registration if Start runs again.
  if (!dragRecognizer) {
    dragRecognizer = std::make_shared<HoldDragRecognizer>(0.1f);
    dragRecognizer->gestureRecognizedEvent.Add(
        *this, [this](HoldDragRecognizer& r) { OnDragStartOrContinue(r); });
    dragRecognizer->gestureCompleteEvent.Add(*this,
                                             [this](HoldDragRecognizer& r) { OnDragEnded(r); });
    engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
  }
  if (engine::SceneObject* p = panelObj.get()) panelSprite = p->GetComponent<SpriteStripRenderer>();
}

void dragScreen::OnDestroy() {
  if (!dragRecognizer) return;
  // Unregisters first, then drops the handlers, because they capture this and must not be called
  // once the component is gone.
  engine::GestureDispatcher::RemoveGestureRecognizer(dragRecognizer.get());
  dragRecognizer->gestureRecognizedEvent.RemoveAll();
  dragRecognizer->gestureCompleteEvent.RemoveAll();
  dragRecognizer.reset();
}

void dragScreen::OnDragStartOrContinue(HoldDragRecognizer& recognizer) {
  const engine::Vector2 p = recognizer.touchLocation();
  if (recognizer.state() == engine::GestureRecognizerState::RecognizedAndStillRecognizing) {
    dragPrevPoint = dragCurrentPoint;
    dragCurrentPoint = p;
  } else if (recognizer.state() == engine::GestureRecognizerState::Began) {
    // Both points start at the touch, so putting a finger down far from the last drag counts as no
    // movement.
    dragPrevPoint = p;
    dragCurrentPoint = p;
  }
}

// Needs no work: without new movement, Update lets the speed run down by itself.
void dragScreen::OnDragEnded(HoldDragRecognizer&) {}

void dragScreen::Update() {
  // A time scale of 0 means the game is paused, so neither the layers nor the hint panel change.
  if (endReached || engine::Time::timeScale() == 0) return;
  const float dt = engine::Time::deltaTime();
  const float now = engine::Time::time();

  const float d = dragCurrentPoint.x - dragPrevPoint.x;
  dragPrevPoint = dragCurrentPoint;  // each movement counts once
  if (std::fabs(d) > kMinMove) {
    currentSpeed = speed;
    direction = d > 0 ? 1.0f : -1.0f;
    lastTimeMoved = now;
  } else {
    // Loses speed units per second, so a full run-down takes about one second whatever the
    // setting. With speed 4 and a frame of 0.25 s, 4 becomes 3.
    currentSpeed = std::max(0.0f, currentSpeed - speed * dt);
  }

  // The test for 0 protects the division. The wheels slow down with the scooter: at half speed
  // they turn by half of rotationSpeed in a frame.
  if (currentSpeed > 0 && speed != 0)
    TurnWheels(wheel, direction * rotationSpeed * (currentSpeed / speed));

  // Starting one fade stops the other, so the two never pull the alpha in opposite directions.
  // panelShowing_ flips when a fade starts, not when it ends, which lets a drag turn a half-shown
  // panel back at once.
  if (now - lastTimeMoved > kHintAfter) {
    if (!panelShowing_ && !showRoutine.IsRunning()) {
      if (hideRoutine.IsRunning()) StopRoutine(hideRoutine);
      panelShowing_ = true;
      showRoutine = StartRoutine(showPanel());
    }
  } else if (panelShowing_ && !hideRoutine.IsRunning()) {
    if (showRoutine.IsRunning()) StopRoutine(showRoutine);
    panelShowing_ = false;
    hideRoutine = StartRoutine(hidePanel());
  }

  const size_t n = layers.size();
  for (size_t i = 0; i < n; ++i) {
    engine::SceneObject* layer = layers[i].get();
    if (!layer) continue;
    engine::Vector3 p = layer->transform().position();
    // Gives depth: later layers move faster. With four layers the shares are 0.25, 0.5, 0.75 and
    // 1. The clamp below needs minDragX to be no greater than maxDragX.
    const float share = static_cast<float>(i + 1) / static_cast<float>(n);
    p.x = std::clamp(p.x + dragSpeed * currentSpeed * dt * direction * share, minDragX, maxDragX);
    layer->transform().SetPosition(p);
  }

  if (Distance2D(motoretta.get(), tronco.get()) < distanceScooter) {
    if (engine::Animator* a = snowBall.get()) a->SetEnabled(true);
    // Set before the delay begins, so later frames cannot start the ending again.
    endReached = true;
    StartRoutine(delayedEndScene());
  }
}

float dragScreen::PanelAlpha() const {
  const SpriteStripRenderer* s = panelSprite.get();
  return s ? s->tint.a : 0.0f;
}

// Alphas below 0 would wrap in the vertex colours: the removal's unclamped steps stop at 0.
void dragScreen::SetPanelAlpha(float alpha) {
  if (SpriteStripRenderer* s = panelSprite.get()) s->tint.a = std::clamp(alpha, 0.0f, 1.0f);
}

engine::Routine dragScreen::showPanel() {
  if (engine::SceneObject* p = panelObj.get()) p->SetActive(true);
  // PanelAlpha is 0 without a renderer, so the panelSprite test is what keeps this loop from
  // running forever. The fade goes on from the current alpha and takes about ten steps from 0.
  while (panelSprite && PanelAlpha() < 1) {
    SetPanelAlpha(PanelAlpha() + 0.1f);
    co_await engine::Seconds(kFadeStep);
  }
  showRoutine = {};
}

engine::Routine dragScreen::hidePanel() {
  // Steps are twice as large as when showing, so a full panel goes in about five. It is switched
  // off only after the fade, or at once if it has no renderer.
  while (panelSprite && PanelAlpha() > 0) {
    SetPanelAlpha(PanelAlpha() - 0.2f);
    co_await engine::Seconds(kFadeStep);
  }
  if (engine::SceneObject* p = panelObj.get()) p->SetActive(false);
  hideRoutine = {};
}

engine::Routine dragScreen::destroyObj() {
  for (int i = 0; i < 100; ++i) {
    SetPanelAlpha(PanelAlpha() - 0.1f);
    co_await engine::Seconds(kFadeStep);
  }
  if (engine::SceneObject* p = panelObj.get()) engine::Destroy(p);
}

engine::Routine dragScreen::delayedEndScene() {
  co_await engine::Seconds(kEndDelay);
  scooter::LoadNextSnowballScene();
}

// --- dragScreenUsu ---

void dragScreenUsu::Start() {
  // The reference point for distCovered in Update; it is not reset by later touches.
  startTime = engine::Time::time();
}

void dragScreenUsu::Update() {
  if (endReached) return;
  // The third layer's body drives the wheels. This stands before the touch test, so they keep
  // turning while the layer still glides after the finger lifts.
  if (layers.size() > 2)
    if (engine::SceneObject* third = layers[2].get())
      if (auto* body = third->GetComponent<engine::Rigidbody2D>()) {
        const float vx = body->velocity().x;
        if (vx != 0) TurnWheels(wheel, vx * rotationSpeed);
      }

  // Everything below, including the check for the end, runs only in frames with exactly one finger
  // down.
  if (engine::Input::touchCount() != 1) return;
  const float d = engine::Input::GetTouch(0).deltaPosition.x;
  // The force has the opposite sign to the movement. A finger held still keeps the last value.
  if (d > 0) valueForce = -60;
  if (d < 0) valueForce = 60;

  // The flag is cleared before the routine starts, so the panel is removed once however many drags
  // follow.
  if (std::fabs(d) > kPanelMove && panel) {
    panel = false;
    if (engine::SceneObject* p = panelObj.get()) panelSprite = p->GetComponent<SpriteStripRenderer>();
    StartRoutine(destroyObj());
  }

  auto* own = GetComponent<engine::Rigidbody2D>();
  for (size_t i = 0; i < layers.size(); ++i) {
    engine::SceneObject* layer = layers[i].get();
    if (!layer) continue;
    engine::Vector3 p = layer->transform().position();
    // Each layer moves a tenth of the drag further than the one before. With d 20 and dragSpeed 1,
    // the first shifts by 2 and the third by 6, unless the limits cut it short.
    newXX = std::clamp(p.x + d * dragSpeed * static_cast<float>(i + 1) / 10, minDragX, maxDragX);
    const engine::Vector3 target(newXX, p.y, p.z);
    journeyLength = engine::Vector3::Distance(p, target);
    distCovered = (engine::Time::time() - startTime) * speed;
    // At a limit the target equals the current place and the length is 0; the fraction 1 avoids
    // dividing by it.
    fracJourney = journeyLength > 0 ? distCovered / journeyLength : 1;
    layer->transform().SetPosition(engine::Vector3::Lerp(p, target, fracJourney));
    if (auto* body = layer->GetComponent<engine::Rigidbody2D>()) {
      engine::Vector2 v = own ? own->velocity() : engine::Vector2();
      // Shortens the velocity to the limit but keeps its direction.
      if (v.magnitude() > kMaxVelocity) v = v.normalized() * kMaxVelocity;
      body->SetVelocity(v);
      const engine::Vector3 n = target.normalized();
      body->AddForce(engine::Vector2(n.x, n.y) * valueForce);
    }
    distance = Distance2D(motoretta.get(), tronco.get());
    // The end starts once: a second start would ask the host for two loads.
    if (!endReached && distance < distanceScooter) {
      if (engine::Animator* a = snowBall.get()) a->SetEnabled(true);
      endReached = true;
      StartRoutine(delayedEndScene());
    }
  }
}

// The alpha reaches 0 after about ten steps, or one second, but the object stays, invisible, until
// all 100 steps have passed, about ten seconds in all.
engine::Routine dragScreenUsu::destroyObj() {
  for (int i = 0; i < 100; ++i) {
    if (SpriteStripRenderer* s = panelSprite.get()) s->tint.a = std::max(0.0f, s->tint.a - 0.1f);
    co_await engine::Seconds(0.1f);
  }
  if (engine::SceneObject* p = panelObj.get()) engine::Destroy(p);
}

// Waits so that the animator just enabled has time to play before the host moves on.
engine::Routine dragScreenUsu::delayedEndScene() {
  co_await engine::Seconds(1.5f);
  scooter::LoadNextSnowballScene();
}
