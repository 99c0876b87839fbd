#include "engine/runtime/engine.h"

#include <algorithm>
#include <thread>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/screen.h"
#include "engine/render/gl_device.h"
#include "engine/render/render_pass.h"
#include "engine/runtime/window.h"
#include "engine/time/time.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
// More fixed steps than this in one frame would let a slow frame snowball.
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  Time::s_ = detail::TimeState{};
  Input::Reset();
  InputScript::Reset();
  if (options_.headless)
    clock_ = std::make_unique<ManualClock>();
  else
    clock_ = std::make_unique<SystemClock>();
  stage_ = std::make_unique<Stage>();
  device_ = std::make_unique<NullRenderDevice>();
  Screen::SetResolution(options_.width, options_.height, options_.fullscreen);
  previous_ = g_engine;
  g_engine = this;
}

Engine::~Engine() {
  stage_->BroadcastApplicationQuit();
  stage_->Clear();
  SceneManager::Reset();
  stage_.reset();
  window_.reset();
  Input::Reset();
  InputScript::Reset();
  if (g_engine == this) g_engine = previous_;
}

Engine* Engine::Current() {
  return g_engine;
}

void Engine::SetRenderDevice(std::unique_ptr<RenderDevice> device) {
  device_ = device ? std::move(device) : std::make_unique<NullRenderDevice>();
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
  clock_ = std::move(clock);
  lastClock_ = clock_->Now();
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(int id) {
  std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

void Engine::RunPhase(FramePhase phase) {
  // Copied: a hook may add or remove hooks.
  std::vector<std::function<void()>> calls;
  for (auto& h : hooks_)
    if (h.phase == phase) calls.push_back(h.call);
  for (auto& c : calls) Guarded("an engine system", nullptr, c);
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  stage_->BroadcastApplicationPause(paused);
}

void Engine::Step(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(realDelta);
  detail::TimeState& t = Time::s_;

  // 1. platform events: the window's events were queued before this step; scripted ones
  // join them, then the frame's touches, keys and sensors are built.
  InputScript::ApplyFrame();
  Input::BeginFrame();
  RunPhase(FramePhase::PlatformEvents);

  // 2. time
  double now = clock_->Now();
  t.realtime = now;
  lastClock_ = now;
  float unscaled = static_cast<float>(std::min<double>(realDelta, Time::maximumDeltaTime));
  t.unscaledDeltaTime = unscaled;
  t.unscaledTime += unscaled;
  t.deltaTime = unscaled * t.timeScale;
  t.time += t.deltaTime;
  t.frameCount += 1;

  // 3. fixed steps
  fixedAccumulator_ += t.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;
      break;
    }
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    stage_->RunFixedUpdates();
    RunPhase(FramePhase::AfterFixedStep);
    stage_->routines().ResumeFixed();
    t.inFixedStep = false;
  }

  // 4. input
  RunPhase(FramePhase::Input);
  // 5.-7.
  stage_->RunStarts();
  stage_->RunUpdates();
  stage_->routines().ResumeFrame();
  // 8. animators
  RunPhase(FramePhase::Animation);
  // 9.
  stage_->RunLateUpdates();
  // 10. render
  device_->BeginFrame(Screen::width(), Screen::height());
  Guarded("the render pass", nullptr,
          [&] { RenderCameras(*device_, Screen::width(), Screen::height()); });
  RunPhase(FramePhase::Render);
  device_->EndFrame();
  // 11. end of frame
  RunPhase(FramePhase::EndOfFrame);
  stage_->FlushDestroys();
  SceneManager::ProcessEndOfFrame();
  stage_->ApplyPendingSceneLoad();
}

int Engine::Run(int maxFrames) {
  if (options_.headless) {
    for (int i = 0; (maxFrames < 0 || i < maxFrames) && !quitRequested_; ++i)
      Step(options_.frameDelta);
    return 0;
  }
  window_ = std::make_unique<Window>();
  if (!window_->Open(options_.title, options_.width, options_.height, options_.fullscreen))
    return 1;
  // A device set by the caller stays; otherwise the window gets the GL device, or draws
  // nothing when GL ES 3.0 cannot start there.
  bool windowDevice = false;
  if (dynamic_cast<NullRenderDevice*>(device_.get())) {
    if (auto gl = GlDevice::CreateForWindow(window_->sdlWindow())) {
      device_ = std::move(gl);
      windowDevice = true;
    } else {
      Log::Error("The window shows nothing: the GL device could not start");
    }
  }
  double last = clock_->Now();
  for (int i = 0; (maxFrames < 0 || i < maxFrames) && !quitRequested_; ++i) {
    bool lost = false, gained = false;
    if (!window_->PumpEvents(lost, gained)) break;
    if (lost) SetApplicationPaused(true);
    if (gained) SetApplicationPaused(false);
    double now = clock_->Now();
    Step(now - last);
    last = now;
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    double frameEnd = now + 1.0 / fps;
    double after = clock_->Now();
    if (after < frameEnd)
      std::this_thread::sleep_for(std::chrono::duration<double>(frameEnd - after));
  }
  // The GL context lives on the window, so it goes first.
  if (windowDevice) device_ = std::make_unique<NullRenderDevice>();
  window_->Close();
  return 0;
}

}  // namespace engine
