// CableConnectManager: one connector of the cable puzzle, on its input plug's object. A
// press on either plug starts a cable there; once the finger has been down for 0.1 s the
// cable follows it. Let go over the other plug of the same connector and the cable end
// clicks onto that plug's joint, the LED blinks "on_blink", the success sound plays and the
// connector stops listening. Any other release blinks "off_blink", plays the error sound
// and pulls the cable end back to its start over 0.4 s.
//
// The connector has its own press-and-drag recognizer, so every connector of a puzzle sees
// every touch; only the one whose plug holds the touch-down point starts a drag. It tells
// the scene about each drop through GoodAssociation / WrongAssociation.
//
// Two points where it is stricter than a plain reading of its rules:
// - at touch-down the cable collapses onto the start joint, so a press released before the
//   hold time is judged from there (always a wrong drop) and never from where an earlier
//   cable was left;
// - a return interrupted by a new drag stops where it is and leaves the new drag's start
//   joint and cable alone.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector2.h"
#include "engine/physics/collider_2d.h"
#include "engine/time/routine.h"
#include "toolkit/widgets/stretch_to_positions.h"

class HoldDragRecognizer;

class CableConnectManager : public engine::Behaviour {
 public:
  static constexpr float kHoldTime = 0.1f;
  static constexpr float kReturnDuration = 0.4f;

  // Scene fields.
  engine::Ref<engine::Collider2D> input;
  engine::Ref<engine::Collider2D> output;
  engine::Ref<StretchToPositions> cable;
  engine::Ref<engine::SceneObject> led;
  engine::Ref<engine::SceneObject> inputJoint;
  engine::Ref<engine::SceneObject> outputJoint;

  bool IsConnected() const { return completed; }
  // Invoked after each wrong and each correct drop; an empty callback is skipped.
  const std::function<void()>& WrongAssociation() const { return wrongAssociation_; }
  void SetWrongAssociation(std::function<void()> callback) {
    wrongAssociation_ = std::move(callback);
  }
  const std::function<void()>& GoodAssociation() const { return goodAssociation_; }
  void SetGoodAssociation(std::function<void()> callback) {
    goodAssociation_ = std::move(callback);
  }

  void AttachGestureListener();
  void DetachGestureListener();
  void OnDragStartOrContinue(HoldDragRecognizer& recognizer);
  void OnDragEnded(HoldDragRecognizer& recognizer);

  void Start() override;
  void OnDestroy() override;

  // Read by tests and tools.
  bool dragging() const { return isDragging; }
  bool listening() const { return dragRecognizer != nullptr; }
  const HoldDragRecognizer* recognizer() const { return dragRecognizer.get(); }

 private:
  engine::Routine GoBack(int drag);
  void PlayLed(const char* state);

  std::function<void()> wrongAssociation_;
  std::function<void()> goodAssociation_;
  engine::Ref<engine::SceneObject> startDragSound;
  engine::Ref<engine::SceneObject> wrongDragSound;
  engine::Ref<engine::SceneObject> correctDragSound;
  bool completed = false;
  engine::Ref<engine::Collider2D> currentInput;
  engine::Ref<engine::Collider2D> currentOutput;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  bool isDragging = false;
  engine::Vector2 dragStartPoint;
  int dragCount_ = 0;  // drags begun so far: a return stops when another one begins
};
