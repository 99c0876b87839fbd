// Game time and real time for the current frame. Scaled time stops at a time scale of 0;
// the unscaled values and the real-time clock go on.
#pragma once

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float smoothUnscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  int frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};
}  // namespace detail

class Time {
 public:
  static float time() { return static_cast<float>(s_.time); }
  static double timeAsDouble() { return s_.time; }
  static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
  // The frame time smoothed over the last frames (an exponential mean of the unscaled
  // frame times, scaled like deltaTime): for motions that must not jitter with one
  // uneven frame. The first frame's own time starts the mean.
  static float smoothDeltaTime() { return s_.smoothUnscaledDeltaTime * s_.timeScale; }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static double unscaledTimeAsDouble() { return s_.unscaledTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float step) {
    s_.fixedDeltaTime = step > 0 ? step : s_.fixedDeltaTime;
  }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static int frameCount() { return s_.frameCount; }
  // Real seconds since start-up, read from the engine's clock; not clamped, not scaled.
  static float realtimeSinceStartup() { return static_cast<float>(s_.realtime); }
  static double realtimeAsDouble() { return s_.realtime; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  // Longest frame the scaled clocks accept; a longer gap (a pause, a debugger) is clamped.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class Engine;
  friend class TimeTestAccess;
  static inline detail::TimeState s_{};
};

}  // namespace engine
