// PanRecognizer: one or two fingers dragged across the screen. Recognized
// (RecognizedAndStillRecognizing) once their mean position has moved the minimum distance,
// then again in every frame in which they move; complete when the last finger lifts.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/gestures/gesture_recognizer.h"

namespace engine {

class PanRecognizer : public GestureRecognizer {
 public:
  PanRecognizer() = default;
  explicit PanRecognizer(int maximumNumberOfTouches)
      : maximumNumberOfTouches(maximumNumberOfTouches) {}

  // Fingers beyond this many are not followed.
  int maximumNumberOfTouches = 2;
  // In pixels times the dispatcher's distance factor.
  float minimumDistance = 10.0f;

  Event<PanRecognizer&> gestureRecognizedEvent;
  // Raised when the last finger of a recognized pan lifts (or is cancelled).
  Event<PanRecognizer&> gestureCompleteEvent;

  bool TouchesBegan(const std::vector<Touch>& touches) override;
  void TouchesMoved(const std::vector<Touch>& touches) override;
  void TouchesEnded(const std::vector<Touch>& touches) override;
  void Reset() override;

 protected:
  void OnRecognized() override { gestureRecognizedEvent.Invoke(*this); }

 private:
  Vector2 MeanWithout(const std::vector<Touch>& leaving) const;

  // Mean position the movement is measured from. Taken again whenever a finger joins or
  // leaves before recognition, so that the jump of the mean is not mistaken for movement.
  Vector2 startLocation_;
};

}  // namespace engine
