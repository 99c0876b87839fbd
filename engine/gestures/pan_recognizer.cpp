#include "engine/gestures/pan_recognizer.h"

#include "engine/gestures/gesture_dispatcher.h"

namespace engine {

bool PanRecognizer::TouchesBegan(const std::vector<Touch>& touches) {
  size_t before = trackedTouches().size();
  for (const Touch& t : touches)
    if (static_cast<int>(trackedTouches().size()) < maximumNumberOfTouches) Track(t);
  if (trackedTouches().size() == before) return false;
  if (state() == GestureRecognizerState::Possible) {
    startLocation_ = touchLocation();
    SetState(GestureRecognizerState::Began);
  } else if (state() == GestureRecognizerState::Began) {
    startLocation_ = touchLocation();
  }
  return false;
}

void PanRecognizer::TouchesMoved(const std::vector<Touch>& touches) {
  (void)touches;
  if (state() == GestureRecognizerState::RecognizedAndStillRecognizing) {
    SetState(GestureRecognizerState::RecognizedAndStillRecognizing);
    return;
  }
  float limit = minimumDistance * GestureDispatcher::distanceFactor;
  if (state() == GestureRecognizerState::Began &&
      Vector2::Distance(touchLocation(), startLocation_) >= limit)
    SetState(GestureRecognizerState::RecognizedAndStillRecognizing);
}

void PanRecognizer::TouchesEnded(const std::vector<Touch>& touches) {
  // The pan goes on while any followed finger stays down.
  if (touches.size() < trackedTouches().size()) {
    if (state() == GestureRecognizerState::Began) startLocation_ = MeanWithout(touches);
    return;
  }
  if (state() == GestureRecognizerState::RecognizedAndStillRecognizing)
    gestureCompleteEvent.Invoke(*this);
  SetState(GestureRecognizerState::FailedOrEnded);
}

Vector2 PanRecognizer::MeanWithout(const std::vector<Touch>& leaving) const {
  Vector2 sum;
  int count = 0;
  for (const Touch& t : trackedTouches()) {
    bool goes = false;
    for (const Touch& l : leaving) goes = goes || l.fingerId == t.fingerId;
    if (goes) continue;
    sum += t.position;
    ++count;
  }
  return count ? sum / static_cast<float>(count) : Vector2::zero();
}

void PanRecognizer::Reset() {
  GestureRecognizer::Reset();
  startLocation_ = Vector2::zero();
}

}  // namespace engine
