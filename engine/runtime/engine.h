// Engine: owns the stage, the clock and the render device, and runs the frame loop in
// the fixed order every component relies on:
//   1 platform events, 2 time, 3 fixed steps (FixedUpdate, physics, FixedStep waits),
//   4 input, 5 Start, 6 Update, 7 routines, 8 animators, 9 LateUpdate, 10 render,
//   11 end of frame (deferred destroys, then a requested scene load).
// Per-frame systems (engine_system.h) join those steps through System<T>(); the engine owns
// them and destroys them, newest first, before it clears the stage. Headless, each frame advances a
// fixed delta (or one the caller passes) and a manual clock; with a window, the system clock
// measures real frames.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/stage.h"
#include "engine/render/render_device.h"
#include "engine/runtime/engine_system.h"
#include "engine/time/clock.h"

namespace engine {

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
  // Runs until Quit, the window closes (headless: SIGINT or SIGTERM), or `maxFrames` frames
  // (when >= 0) have run.
  // Returns the process exit code.
  int Run(int maxFrames = -1);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The app went to the background (true) or came back (false).
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  // The engine's system of type T (an EngineSystem), created on first use; it joins its
  // phases at once. T is built from the engine when it takes an Engine&.
  template <class T>
  T& System() {
    if (EngineSystem* found = FindSystemOf(typeid(T))) return static_cast<T&>(*found);
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>)
      made = std::make_shared<T>(*this);
    else
      made = std::make_shared<T>();
    T& system = *made;
    AddSystem(typeid(T), std::move(made));
    return system;
  }
  // None until the system was created, and none again once the engine destroyed it.
  template <class T>
  T* FindSystem() const {
    return static_cast<T*>(FindSystemOf(typeid(T)));
  }
  // A handle for what may outlive the engine (a web request, a player): it reads as none
  // once the engine has destroyed the system. Creates the system like System<T>().
  template <class T>
  std::weak_ptr<T> WeakSystem() {
    System<T>();
    return std::static_pointer_cast<T>(SharedSystemOf(typeid(T)));
  }

  // A plain call in a phase, for the app's own tools (screenshots) and tests; engine
  // systems join through System<T>(). Returns an id for RemovePhaseHook.
  int AddPhaseHook(FramePhase phase, std::function<void()> hook,
                   int order = system_order::kPhaseHook);
  void RemovePhaseHook(int id);

 private:
  struct PhaseEntry {
    int order;
    EngineSystem* system;  // or else the hook
    int hookId;
    std::function<void()> hook;
    bool removed = false;
  };
  struct SystemEntry {
    std::type_index type;
    std::shared_ptr<EngineSystem> system;
  };
  EngineSystem* FindSystemOf(std::type_index type) const;
  std::shared_ptr<EngineSystem> SharedSystemOf(std::type_index type) const;
  void AddSystem(std::type_index type, std::shared_ptr<EngineSystem> system);
  void Join(FramePhase phase, std::shared_ptr<PhaseEntry> entry);
  void DestroySystems();
  void RunPhase(FramePhase phase);

  EngineOptions options_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<Window> window_;
  // Creation order; destroyed from the back.
  std::vector<SystemEntry> systems_;
  // Per phase, sorted by order, then by when the entry joined.
  std::array<std::vector<std::shared_ptr<PhaseEntry>>, kFramePhaseCount> phases_;
  std::vector<std::shared_ptr<PhaseEntry>> running_;  // kept to spare a per-frame allocation
  int nextHookId_ = 1;
  double fixedAccumulator_ = 0;
  double lastClock_ = 0;
  bool quitRequested_ = false;
  bool paused_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
