#include "engine/gestures/tap_recognizer.h"

#include "engine/gestures/gesture_dispatcher.h"
#include "engine/time/time.h"

namespace engine {

bool TapRecognizer::TouchesBegan(const std::vector<Touch>& touches) {
  // Further fingers during a press are ignored: the first one can still make its tap.
  if (state() != GestureRecognizerState::Possible) return false;
  Track(touches.front());
  startTime_ = Time::realtimeSinceStartup();
  startPosition_ = touches.front().position;
  SetState(GestureRecognizerState::Began);
  return false;
}

void TapRecognizer::TouchesMoved(const std::vector<Touch>& touches) {
  if (TooFar(touches.front().position)) SetState(GestureRecognizerState::FailedOrEnded);
}

void TapRecognizer::TouchesEnded(const std::vector<Touch>& touches) {
  const Touch& lift = touches.front();
  bool inTime = Time::realtimeSinceStartup() - startTime_ <= maxDurationSeconds;
  if (lift.phase == TouchPhase::Ended && inTime && !TooFar(lift.position))
    SetState(GestureRecognizerState::Recognized);
  else
    SetState(GestureRecognizerState::FailedOrEnded);
}

bool TapRecognizer::TooFar(const Vector2& position) const {
  return Vector2::Distance(position, startPosition_) >
         maxDistance * GestureDispatcher::distanceFactor;
}

}  // namespace engine
