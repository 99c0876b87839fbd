#include "engine/gestures/gesture_recognizer.h"

#include <algorithm>

namespace engine {

void GestureRecognizer::SetState(GestureRecognizerState state) {
  // Keeps this recognizer alive through its listeners when the dispatcher is not holding
  // it (a routine or a test driving it directly).
  std::shared_ptr<GestureRecognizer> keep = weak_from_this().lock();
  state_ = state;
  if (state == GestureRecognizerState::RecognizedAndStillRecognizing ||
      state == GestureRecognizerState::Recognized)
    OnRecognized();
  if (state == GestureRecognizerState::FailedOrEnded || state == GestureRecognizerState::Recognized)
    Reset();
}

void GestureRecognizer::Reset() {
  state_ = GestureRecognizerState::Possible;
  trackedTouches_.clear();
}

Vector2 GestureRecognizer::touchLocation() const {
  if (trackedTouches_.empty()) return Vector2::zero();
  Vector2 sum;
  for (const Touch& t : trackedTouches_) sum += t.position;
  return sum / static_cast<float>(trackedTouches_.size());
}

void GestureRecognizer::Track(const Touch& touch) {
  if (!IsTracking(touch.fingerId)) trackedTouches_.push_back(touch);
}

bool GestureRecognizer::IsTracking(int fingerId) const {
  return std::any_of(trackedTouches_.begin(), trackedTouches_.end(),
                     [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

std::vector<Touch> GestureRecognizer::RefreshTracked(const std::vector<Touch>& touches) {
  std::vector<Touch> mine;
  for (const Touch& touch : touches)
    for (Touch& tracked : trackedTouches_)
      if (tracked.fingerId == touch.fingerId) {
        tracked = touch;
        mine.push_back(touch);
      }
  return mine;
}

void GestureRecognizer::Untrack(const std::vector<Touch>& touches) {
  std::erase_if(trackedTouches_, [&](const Touch& tracked) {
    return std::any_of(touches.begin(), touches.end(),
                       [&](const Touch& t) { return t.fingerId == tracked.fingerId; });
  });
}

}  // namespace engine
