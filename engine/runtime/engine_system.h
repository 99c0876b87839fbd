// EngineSystem: a per-frame system owned by the engine (the animators, video, web requests,
// the screen-space UI's input and drawing, the gestures, the physics worlds). It is created
// by Engine::System<T>() on first use, states the frame phases it joins and its order
// inside each, and is destroyed with the engine, in reverse order of creation, before the
// stage is cleared: a system must not expect its components to outlive it, nor reach them
// from its destructor except through handles.
#pragma once

#include <vector>

namespace engine {

class Engine;

// The places where systems join a frame (see Engine::Step for the whole order).
enum class FramePhase {
  PlatformEvents,  // after the frame's input was built, before time advances
  FixedStep,       // once per fixed step, after every FixedUpdate, before FixedStep waits
  Input,           // after the fixed steps, before Start and Update
  Animation,       // after the routines resumed, before LateUpdate
  Render,          // after the cameras drew, before the frame is shown
  EndOfFrame,      // before deferred destroys and a requested scene load
};
inline constexpr int kFramePhaseCount = 6;

// A phase a system joins and its order there: lower runs first; systems with the same
// order run in the order they were created.
struct PhaseSlot {
  FramePhase phase;
  int order;
};

// The order of the engine's own systems inside each phase, in one place so the frame reads
// top to bottom.
namespace system_order {
// PlatformEvents: transfers are polled before any code looks at them.
inline constexpr int kWebRequests = 100;
// FixedStep: each physics world steps, then dispatches the contacts of that step (never
// from inside the physics library); 2D before 3D.
inline constexpr int kPhysics2D = 100;
inline constexpr int kPhysics3D = 200;
// Input: the screen-space controls take their presses first, so that the gestures (and the
// world handlers they drive) can ask whether a touch is over a control.
inline constexpr int kCanvasInput = 100;
inline constexpr int kGestures = 200;
// Animation: animators advance and fire their events, then video frames are handed over.
inline constexpr int kAnimators = 100;
inline constexpr int kVideoHandOver = 200;
// Render, over every camera: the screen-space canvases, then full-screen video on top.
inline constexpr int kCanvasOverlay = 100;
inline constexpr int kVideoOverlay = 200;
// Anything added with Engine::AddPhaseHook runs after the engine's systems of its phase.
inline constexpr int kPhaseHook = 1000;
}  // namespace system_order

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Asked once, when the system is created.
  virtual std::vector<PhaseSlot> Phases() const { return {}; }
  // Called in each phase the system joined. An exception is logged and the frame goes on.
  virtual void RunPhase(FramePhase phase) { (void)phase; }
};

}  // namespace engine
