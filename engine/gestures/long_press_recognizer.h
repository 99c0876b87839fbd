// LongPressRecognizer: one finger held still. Recognized (RecognizedAndStillRecognizing)
// once it has stayed near where it went down for the minimum press time; complete when
// that finger lifts afterwards.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/gestures/gesture_recognizer.h"
#include "engine/time/routine.h"

namespace engine {

class LongPressRecognizer : public GestureRecognizer {
 public:
  LongPressRecognizer() = default;
  LongPressRecognizer(float minimumPressDuration, float allowableMovement)
      : minimumPressDuration(minimumPressDuration), allowableMovement(allowableMovement) {}

  // Real seconds the finger must stay down.
  float minimumPressDuration = 0.5f;
  // Farthest the finger may stray before the press time is reached, in pixels times the
  // dispatcher's distance factor. Movement after recognition does not matter.
  float allowableMovement = 10.0f;

  Event<LongPressRecognizer&> gestureRecognizedEvent;
  // Raised when a recognized press lifts (or is cancelled); never for a press that failed.
  Event<LongPressRecognizer&> gestureCompleteEvent;

  // The timer runs as a routine on the gesture dispatcher's object, so the recognizer
  // must be owned by a std::shared_ptr (as registration requires anyway).
  bool TouchesBegan(const std::vector<Touch>& touches) override;
  void TouchesMoved(const std::vector<Touch>& touches) override;
  void TouchesEnded(const std::vector<Touch>& touches) override;

 protected:
  void OnRecognized() override { gestureRecognizedEvent.Invoke(*this); }

 private:
  static Routine HoldTimer(std::weak_ptr<LongPressRecognizer> weak, int press);

  float startTime_ = 0;
  Vector2 startPosition_;
  int press_ = 0;  // tells a stale timer from the current press's
};

}  // namespace engine
