// Engine: owns the stage, the clock and the render device, and runs the frame loop in
// the fixed order every component relies on:
//   1 platform events, 2 time, 3 fixed steps (FixedUpdate, physics, FixedStep waits),
//   4 input, 5 Start, 6 Update, 7 routines, 8 animators, 9 LateUpdate, 10 render,
//   11 end of frame (deferred destroys, then a requested scene load).
// Headless, each frame advances a fixed delta (or one the caller passes) and a manual
// clock; with a window, the system clock measures real frames.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/stage.h"
#include "engine/render/render_device.h"
#include "engine/time/clock.h"

namespace engine {

// Places where other engine systems (physics, gestures, animators, drawing) join a frame.
enum class FramePhase { PlatformEvents, AfterFixedStep, Input, Animation, Render, EndOfFrame };

struct EngineOptions {
  bool headless = true;
  double frameDelta = 1.0 / 60.0;  // headless frame length
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  std::string title = "Zibbo";
};

class Window;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Stage& stage() { return *stage_; }
  const EngineOptions& options() const { return options_; }
  RenderDevice& renderDevice() { return *device_; }
  void SetRenderDevice(std::unique_ptr<RenderDevice> device);
  Clock& clock() { return *clock_; }
  // Replaces the clock; a ManualClock is advanced by each Step.
  void SetClock(std::unique_ptr<Clock> clock);

  // One frame in which `realDelta` seconds of real time passed.
  void Step(double realDelta);
  void Step() { Step(options_.frameDelta); }
  // Runs until Quit, the window closes, or `maxFrames` frames (when >= 0) have run.
  // Returns the process exit code.
  int Run(int maxFrames = -1);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The app went to the background (true) or came back (false).
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  int AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int id);

 private:
  void RunPhase(FramePhase phase);

  EngineOptions options_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<Window> window_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> call;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  double fixedAccumulator_ = 0;
  double lastClock_ = 0;
  bool quitRequested_ = false;
  bool paused_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
