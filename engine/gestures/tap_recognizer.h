// TapRecognizer: one finger that goes down and lifts again within a time and a distance.
// Recognized at the lift, with the touch location where the finger lifted.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/gestures/gesture_recognizer.h"

namespace engine {

class TapRecognizer : public GestureRecognizer {
 public:
  TapRecognizer() = default;
  TapRecognizer(float maxDurationSeconds, float maxDistance)
      : maxDurationSeconds(maxDurationSeconds), maxDistance(maxDistance) {}

  // Real seconds from touch-down to lift, inclusive.
  float maxDurationSeconds = 1.0f;
  // Farthest the finger may stray from where it went down, at any time of the press, in
  // pixels times the dispatcher's distance factor.
  float maxDistance = 100.0f;

  Event<TapRecognizer&> gestureRecognizedEvent;

  bool TouchesBegan(const std::vector<Touch>& touches) override;
  void TouchesMoved(const std::vector<Touch>& touches) override;
  void TouchesEnded(const std::vector<Touch>& touches) override;

 protected:
  void OnRecognized() override { gestureRecognizedEvent.Invoke(*this); }

 private:
  bool TooFar(const Vector2& position) const;

  float startTime_ = 0;
  Vector2 startPosition_;
};

}  // namespace engine
