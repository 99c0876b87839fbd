#include "toolkit/gestures/hold_drag_recognizer.h"

#include "engine/core/log.h"
#include "engine/gestures/gesture_dispatcher.h"
#include "toolkit/real_time.h"

using engine::GestureRecognizerState;

bool HoldDragRecognizer::TouchesBegan(const std::vector<engine::Touch>& touches) {
  if (_waiting || state() != GestureRecognizerState::Possible || touches.empty()) return false;
  auto self = std::dynamic_pointer_cast<HoldDragRecognizer>(weak_from_this().lock());
  engine::GestureDispatcher* host = engine::GestureDispatcher::Instance();
  if (!self || !host) {
    engine::Log::Error(
        "A hold-drag recognizer must be owned by a std::shared_ptr in a running engine.");
    return false;
  }
  _waiting = true;
  startTime = RealTime::time();
  Track(touches.front());
  SetState(GestureRecognizerState::Began);
  OnRecognized();
  // Started after the touch-down report so that a zero hold time recognizes at once. A
  // listener may have unregistered the recognizer during the report; then nothing is timed.
  if (_waiting) host->StartRoutine(HoldRoutine(self, ++press_));
  return false;
}

void HoldDragRecognizer::TouchesMoved(const std::vector<engine::Touch>& touches) {
  (void)touches;
  if (state() == GestureRecognizerState::RecognizedAndStillRecognizing) OnRecognized();
}

void HoldDragRecognizer::TouchesEnded(const std::vector<engine::Touch>& touches) {
  (void)touches;
  if (state() == GestureRecognizerState::RecognizedAndStillRecognizing)
    lastTouchDuration = RealTime::time() - startTime;
  SetState(GestureRecognizerState::FailedOrEnded);
  gestureCompleteEvent.Invoke(*this);
  lastTouchDuration = 0;
  _waiting = false;
}

void HoldDragRecognizer::Reset() {
  engine::GestureRecognizer::Reset();
  _waiting = false;
}

engine::Routine HoldDragRecognizer::HoldRoutine(std::weak_ptr<HoldDragRecognizer> weak, int press) {
  while (true) {
    std::shared_ptr<HoldDragRecognizer> self = weak.lock();
    // Ends when the press lifted or was superseded, or the recognizer is gone.
    if (!self || self->press_ != press || !self->_waiting) co_return;
    // Unregistered mid-press (its owner destroyed): nobody may hear from it any more.
    if (!engine::GestureDispatcher::IsRegistered(self.get())) {
      self->Reset();
      co_return;
    }
    if (RealTime::time() >= self->startTime + self->minimumPressDuration) {
      self->_waiting = false;
      if (self->state() == GestureRecognizerState::Began)
        self->SetState(GestureRecognizerState::RecognizedAndStillRecognizing);
      co_return;
    }
    self.reset();
    co_await engine::NextFrame();
  }
}
