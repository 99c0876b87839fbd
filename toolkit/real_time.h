// RealTime: the unscaled clock of the toolkit. Real seconds since start-up and between
// frames, unaffected by the time scale (paused modal windows still animate by it).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class RealTime : public engine::Behaviour {
 public:
  // Real time since start-up as of this frame's clock update: every caller in one frame
  // reads the same value, from the input step on (the clock updates at its first read in
  // a frame, so touches handled before Update see this frame's time, not the last one's).
  // Creates the clock on first use.
  static float time();
  // Real seconds between the clock's last two updates, unclamped: the frame after a long
  // pause yields the whole gap. 0 in the frame that creates the clock.
  static float deltaTime();

  void Update() override;

 private:
  static RealTime& Current();
  void Refresh();

  static inline engine::Ref<RealTime> mInst;
  float mRealTime = 0;
  float mRealDelta = 0;
  int mFrame = -1;  // the frame whose time mRealTime holds
};
