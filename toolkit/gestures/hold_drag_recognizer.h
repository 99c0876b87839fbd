// HoldDragRecognizer: press-and-drag. Reports a touch at once when it goes down (state
// Began), again once it has stayed down for the minimum press time (state 3), then every
// movement until it lifts; the complete event comes at every lift.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/gestures/gesture_recognizer.h"
#include "engine/time/routine.h"

class HoldDragRecognizer : public engine::GestureRecognizer {
 public:
  HoldDragRecognizer() = default;
  explicit HoldDragRecognizer(float minimumPressDuration)
      : minimumPressDuration(minimumPressDuration) {}

  // Listeners read state() and touchLocation(): Began at touch-down (remember where the drag
  // starts), RecognizedAndStillRecognizing at the hold time and at every later move.
  engine::Event<HoldDragRecognizer&> gestureRecognizedEvent;
  // Raised at every lift or cancel, also when the drag was never recognized. No touch is
  // tracked any more, so touchLocation() reads (0, 0) here.
  engine::Event<HoldDragRecognizer&> gestureCompleteEvent;

  // Real seconds the finger must stay down before moves are reported.
  float minimumPressDuration = 0.5f;
  // Real seconds from touch-down to lift of a recognized drag. Only meaningful inside
  // gestureCompleteEvent; 0 at any other time.
  float lastTouchDuration = 0;

  // The hold timer runs as a routine on the gesture dispatcher's object, so the recognizer
  // must be owned by a std::shared_ptr (as registration requires anyway). Never claims the
  // touches: they stay available to the other recognizers.
  bool TouchesBegan(const std::vector<engine::Touch>& touches) override;
  void TouchesMoved(const std::vector<engine::Touch>& touches) override;
  // Cancelled touches arrive here too and end the drag like a lift.
  void TouchesEnded(const std::vector<engine::Touch>& touches) override;
  // Also stops the hold timer, so a recognizer unregistered mid-press accepts the next one.
  void Reset() override;

 protected:
  void OnRecognized() override { gestureRecognizedEvent.Invoke(*this); }

 private:
  static engine::Routine HoldRoutine(std::weak_ptr<HoldDragRecognizer> weak, int press);

  bool _waiting = false;  // a touch-down is being timed
  float startTime = 0;    // RealTime of the last timed touch-down
  int press_ = 0;         // tells a stale hold routine from the current press's
};
