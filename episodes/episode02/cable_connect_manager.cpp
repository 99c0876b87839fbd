/*
 * Runs one connector as a small state machine fed by its own recognizer: a press picks the start
 * plug, moves stretch the cable, and the release either locks the connector or starts the cable's
 * return. isDragging links the two handlers, so a touch that began off both plugs is ignored until
 * it ends. dragCount_ numbers the drags, which lets a return still running notice that a newer
 * drag has taken the cable. A correct drop sets completed and removes the recognizer.
 */
#include "episodes/episode02/cable_connect_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "frame/audio/audio_extensions.h"
#include "toolkit/gestures/hold_drag_recognizer.h"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// With no main camera the raw screen coordinates stand in for the world point.
Vector3 TouchWorldPoint(const HoldDragRecognizer& recognizer) {
  const Vector2 screen = recognizer.touchLocation();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return Vector3(screen.x, screen.y, 0);
  return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
}

void SetShown(const engine::Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void CableConnectManager::Start() {
  AttachGestureListener();
  startDragSound = SceneObject::Find("StartDragSound");
  wrongDragSound = SceneObject::Find("WrongDragSound");
  correctDragSound = SceneObject::Find("CorrectDragSound");
  SetShown(inputJoint, false);
  SetShown(outputJoint, false);
}

// The recognizer's callbacks capture this object, so they must be gone before it is.
void CableConnectManager::OnDestroy() { DetachGestureListener(); }

void CableConnectManager::AttachGestureListener() {
  if (dragRecognizer) return;
  dragRecognizer = std::make_shared<HoldDragRecognizer>(kHoldTime);
  dragRecognizer->gestureRecognizedEvent.Add(
      *this, [this](HoldDragRecognizer& r) { OnDragStartOrContinue(r); });
  dragRecognizer->gestureCompleteEvent.Add(*this,
                                           [this](HoldDragRecognizer& r) { OnDragEnded(r); });
  engine::GestureDispatcher::AddGestureRecognizer(dragRecognizer, this);
}

void CableConnectManager::DetachGestureListener() {
  // The move below leaves dragRecognizer null, so a second call, such as OnDestroy after a correct
  // drop, ends here.
  if (!dragRecognizer) return;
  // Kept alive until the end of this call: it may be the one raising the current event.
  std::shared_ptr<HoldDragRecognizer> recognizer = std::move(dragRecognizer);
  engine::GestureDispatcher::RemoveGestureRecognizer(recognizer.get());
  recognizer->gestureRecognizedEvent.RemoveAll();
  recognizer->gestureCompleteEvent.RemoveAll();
}

void CableConnectManager::OnDragStartOrContinue(HoldDragRecognizer& recognizer) {
  if (completed) return;
  const Vector3 p = TouchWorldPoint(recognizer);
  StretchToPositions* line = cable.get();

  if (recognizer.state() == engine::GestureRecognizerState::RecognizedAndStillRecognizing) {
    // The recognizer also reports touches that missed both plugs; those must not move the cable.
    if (!isDragging) return;
    if (line) {
      line->startPoint = Vector3(dragStartPoint.x, dragStartPoint.y, 0);
      line->endPoint = p;
    }
    return;
  }
  if (recognizer.state() != engine::GestureRecognizerState::Began) return;

  const Vector2 point(p.x, p.y);
  engine::Ref<SceneObject> startJoint;
  // The names follow the drag, not the scene: currentOutput is the plug to reach. A drag begun on
  // output swaps the two, so its target is input. Where the plugs overlap, input wins.
  if (input && input->OverlapPoint(point)) {
    currentInput = input;
    currentOutput = output;
    startJoint = inputJoint;
  } else if (output && output->OverlapPoint(point)) {
    currentInput = output;
    currentOutput = input;
    startJoint = outputJoint;
  } else {
    return;
  }
  isDragging = true;
  // Counted before the cable is touched, so a return from the previous drop stops instead of
  // pulling this drag's end point.
  ++dragCount_;
  if (SceneObject* joint = startJoint.get()) {
    const Vector3 at = joint->transform().position();
    dragStartPoint = Vector2(at.x, at.y);
    joint->SetActive(true);
  }
  // The cable starts again from the joint: a press released before it moves is judged
  // from here, never from where the last cable was left.
  if (line) {
    line->startPoint = Vector3(dragStartPoint.x, dragStartPoint.y, 0);
    line->endPoint = line->startPoint;
  }
  AudioExtensions::PlaySound(startDragSound.get());
}

void CableConnectManager::OnDragEnded(HoldDragRecognizer&) {
  if (!isDragging) return;
  isDragging = false;
  StretchToPositions* line = cable.get();
  // The drop is judged at the cable's last end point, not at the release position; without a cable
  // it is judged at the start joint.
  const Vector3 end = line ? line->endPoint : Vector3(dragStartPoint.x, dragStartPoint.y, 0);

  if (currentOutput && currentOutput->OverlapPoint(Vector2(end.x, end.y))) {
    engine::Ref<SceneObject> endJoint = currentOutput == input ? inputJoint : outputJoint;
    if (SceneObject* joint = endJoint.get()) {
      joint->SetActive(true);
      if (line) line->endPoint = joint->transform().position();
    }
    AudioExtensions::PlaySound(correctDragSound.get());
    // Set before the callback runs, so IsConnected() is already true for a scene that counts its
    // finished connectors there.
    completed = true;
    PlayLed("on_blink");
    if (goodAssociation_) goodAssociation_();
    DetachGestureListener();
    return;
  }

  PlayLed("off_blink");
  AudioExtensions::PlaySound(wrongDragSound.get());
  StartRoutine(GoBack(dragCount_));
  if (wrongAssociation_) wrongAssociation_();
}

void CableConnectManager::PlayLed(const char* state) {
  if (SceneObject* o = led.get())
    if (auto* animator = o->GetComponent<engine::Animator>()) animator->Play(state);
}

// Slides the end point in a straight line back to the start, one step a frame. With the end at x
// 100 and the start at x 20, after 0.1 s k is 0.25 and the end is at 80. The drag argument is the
// count at the drop.
engine::Routine CableConnectManager::GoBack(int drag) {
  StretchToPositions* line = cable.get();
  if (!line) co_return;
  const Vector3 from = line->endPoint;
  const Vector3 to = line->startPoint;
  const float t0 = engine::Time::time();
  while (engine::Time::time() - t0 <= kReturnDuration) {
    if (isDragging || dragCount_ != drag) co_return;  // a new drag owns the cable now
    const float k = std::clamp((engine::Time::time() - t0) / kReturnDuration, 0.0f, 1.0f);
    if (StretchToPositions* l = cable.get()) l->endPoint = from + (to - from) * k;
    co_await engine::NextFrame();
  }
  // Checked again because time can run out during the wait: the loop then ends without its own
  // check, and a drag begun in that frame would lose its start joint.
  if (isDragging || dragCount_ != drag) co_return;
  SetShown(inputJoint, false);
  SetShown(outputJoint, false);
  // The last step in the loop may fall short of k = 1, so the end is set exactly on the start.
  if (StretchToPositions* l = cable.get()) l->endPoint = to;
}
