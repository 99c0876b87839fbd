// GestureRecognizer: base of every touch-gesture recognizer. The gesture dispatcher hands
// it the frame's touches; it moves through its states and raises its events.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/vector2.h"

namespace engine {

// The numbers are part of the contract: listeners compare against them.
enum class GestureRecognizerState {
  Possible = 0,
  Began = 1,
  FailedOrEnded = 2,
  RecognizedAndStillRecognizing = 3,
  Recognized = 4,
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  GestureRecognizer() = default;
  virtual ~GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  GestureRecognizerState state() const { return state_; }
  // RecognizedAndStillRecognizing and Recognized call OnRecognized; FailedOrEnded and
  // Recognized reset the recognizer afterwards, so a listener reading the state inside
  // the event sees the value that was set. Any other value is a plain store.
  void SetState(GestureRecognizerState state);
  // Back to Possible with no tracked touch. Raises nothing.
  virtual void Reset();

  // The touches this recognizer follows, with their latest positions.
  const std::vector<Touch>& trackedTouches() const { return trackedTouches_; }
  // Mean screen position (pixels, y up) of the tracked touches; (0, 0) when none.
  Vector2 touchLocation() const;

  // Called by the dispatcher with the touches that went down this frame and that no
  // earlier recognizer claimed. Returning true claims them: later recognizers never see
  // them. Track the ones to follow with Track.
  virtual bool TouchesBegan(const std::vector<Touch>& touches) = 0;
  // The tracked touches that moved this frame, positions already updated.
  virtual void TouchesMoved(const std::vector<Touch>& touches) { (void)touches; }
  // The tracked touches that lifted or were cancelled this frame (check `phase`: a
  // cancelled touch must not complete a tap). They are still tracked during this call and
  // dropped right after it.
  virtual void TouchesEnded(const std::vector<Touch>& touches) { (void)touches; }

 protected:
  // Called when the state becomes RecognizedAndStillRecognizing or Recognized; concrete
  // recognizers raise their recognized event here.
  virtual void OnRecognized() {}
  void Track(const Touch& touch);
  bool IsTracking(int fingerId) const;

 private:
  friend class GestureDispatcher;
  // Updates the tracked copies from this frame's touches; returns the ones it follows.
  std::vector<Touch> RefreshTracked(const std::vector<Touch>& touches);
  void Untrack(const std::vector<Touch>& touches);

  GestureRecognizerState state_ = GestureRecognizerState::Possible;
  std::vector<Touch> trackedTouches_;
};

}  // namespace engine
