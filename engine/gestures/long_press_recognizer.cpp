#include "engine/gestures/long_press_recognizer.h"

#include "engine/core/log.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "engine/time/time.h"

namespace engine {

bool LongPressRecognizer::TouchesBegan(const std::vector<Touch>& touches) {
  if (state() != GestureRecognizerState::Possible) return false;
  auto self = std::dynamic_pointer_cast<LongPressRecognizer>(weak_from_this().lock());
  GestureDispatcher* host = GestureDispatcher::Instance();
  if (!self || !host) {
    Log::Error("A long-press recognizer must be owned by a std::shared_ptr in a running engine.");
    return false;
  }
  Track(touches.front());
  startTime_ = Time::realtimeSinceStartup();
  startPosition_ = touches.front().position;
  SetState(GestureRecognizerState::Began);
  host->StartRoutine(HoldTimer(self, ++press_));
  return false;
}

void LongPressRecognizer::TouchesMoved(const std::vector<Touch>& touches) {
  if (state() != GestureRecognizerState::Began) return;
  float limit = allowableMovement * GestureDispatcher::distanceFactor;
  if (Vector2::Distance(touches.front().position, startPosition_) > limit)
    SetState(GestureRecognizerState::FailedOrEnded);
}

void LongPressRecognizer::TouchesEnded(const std::vector<Touch>& touches) {
  (void)touches;
  if (state() == GestureRecognizerState::RecognizedAndStillRecognizing)
    gestureCompleteEvent.Invoke(*this);
  SetState(GestureRecognizerState::FailedOrEnded);
}

Routine LongPressRecognizer::HoldTimer(std::weak_ptr<LongPressRecognizer> weak, int press) {
  while (true) {
    std::shared_ptr<LongPressRecognizer> self = weak.lock();
    // Ends when the press lifted, failed or was superseded, or when the recognizer was
    // unregistered (its owner destroyed): then nobody may hear from it any more.
    if (!self || self->press_ != press || self->state() != GestureRecognizerState::Began) co_return;
    if (!GestureDispatcher::IsRegistered(self.get())) {
      self->Reset();
      co_return;
    }
    if (Time::realtimeSinceStartup() - self->startTime_ >= self->minimumPressDuration) {
      self->SetState(GestureRecognizerState::RecognizedAndStillRecognizing);
      co_return;
    }
    self.reset();
    co_await NextFrame();
  }
}

}  // namespace engine
