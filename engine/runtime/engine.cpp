#include "engine/runtime/engine.h"

#include <signal.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_2d.h"
#include "engine/platform/screen.h"
#include "engine/render/gl_device.h"
#include "engine/render/render_pass.h"
#include "engine/runtime/window.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
// More fixed steps than this in one frame would let a slow frame snowball.
constexpr int kMaxFixedStepsPerFrame = 20;

volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int) {
  g_stopSignal = 1;
}

// While it lives, SIGINT and SIGTERM end a headless run after the frame in progress, as
// SDL's quit event ends a windowed one. The handler is one-shot: a second signal kills a
// run whose frame never ends.
class StopSignals {
 public:
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  bool raised() const { return g_stopSignal != 0; }

 private:
  struct sigaction previousInt_ = {};
  struct sigaction previousTerm_ = {};
};
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  Time::s_ = detail::TimeState{};
  Physics2D::ResetSettings();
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
  DestroySystems();
  stage_->Clear();
  // A component's destroy hook may have asked for a system again.
  DestroySystems();
  // Settings saved in the background (the profiles) are durable before the run ends.
  Prefs::Flush();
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

EngineSystem* Engine::FindSystemOf(std::type_index type) const {
  for (const SystemEntry& e : systems_)
    if (e.type == type) return e.system.get();
  return nullptr;
}

std::shared_ptr<EngineSystem> Engine::SharedSystemOf(std::type_index type) const {
  for (const SystemEntry& e : systems_)
    if (e.type == type) return e.system;
  return nullptr;
}

void Engine::AddSystem(std::type_index type, std::shared_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_.push_back({type, std::move(system)});
  for (const PhaseSlot& slot : raw->Phases()) {
    auto entry = std::make_shared<PhaseEntry>();
    entry->order = slot.order;
    entry->system = raw;
    entry->hookId = 0;
    Join(slot.phase, std::move(entry));
  }
}

void Engine::Join(FramePhase phase, std::shared_ptr<PhaseEntry> entry) {
  auto& list = phases_[static_cast<size_t>(phase)];
  auto at = std::upper_bound(list.begin(), list.end(), entry->order,
                             [](int order, const auto& e) { return order < e->order; });
  list.insert(at, std::move(entry));
}

void Engine::DestroySystems() {
  while (!systems_.empty()) {
    std::shared_ptr<EngineSystem> last = std::move(systems_.back().system);
    systems_.pop_back();
    for (auto& list : phases_) {
      for (auto& e : list)
        if (e->system == last.get()) e->removed = true;
      std::erase_if(list, [&](const auto& e) { return e->system == last.get(); });
    }
    last.reset();  // may create a system again, which the loop then takes too
  }
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
  int id = nextHookId_++;
  auto entry = std::make_shared<PhaseEntry>();
  entry->order = order;
  entry->system = nullptr;
  entry->hookId = id;
  entry->hook = std::move(hook);
  Join(phase, std::move(entry));
  return id;
}

void Engine::RemovePhaseHook(int id) {
  if (id == 0) return;
  for (auto& list : phases_) {
    for (auto& e : list)
      if (e->hookId == id) e->removed = true;
    std::erase_if(list, [&](const auto& e) { return e->hookId == id; });
  }
}

void Engine::RunPhase(FramePhase phase) {
  // A copy of the entries: a system may create another, and a hook may add or remove hooks.
  running_.assign(phases_[static_cast<size_t>(phase)].begin(),
                  phases_[static_cast<size_t>(phase)].end());
  auto running = std::move(running_);
  for (auto& e : running) {
    if (e->removed) continue;
    if (e->system)
      Guarded("an engine system", nullptr, [&] { e->system->RunPhase(phase); });
    else
      Guarded("an engine phase hook", nullptr, e->hook);
  }
  running.clear();
  running_ = std::move(running);
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  stage_->BroadcastApplicationPause(paused);
  // A paused app may be killed without another word: what is saved must be on disk.
  if (paused) Prefs::Flush();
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
  // Each frame weighs a fifth into the mean; the first frame starts it.
  t.smoothUnscaledDeltaTime = t.frameCount == 0
                                  ? unscaled
                                  : t.smoothUnscaledDeltaTime + (unscaled - t.smoothUnscaledDeltaTime) * 0.2f;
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
    RunPhase(FramePhase::FixedStep);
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
    StopSignals signals;
    for (int i = 0; (maxFrames < 0 || i < maxFrames) && !quitRequested_ && !signals.raised(); ++i)
      Step(options_.frameDelta);
    if (signals.raised()) Log::Info("Stopped by a signal.");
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
