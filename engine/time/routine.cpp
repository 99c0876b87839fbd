/*
 * Drives coroutines by polling: a suspended routine records in its RoutineState what it waits for
 * and which coroutine to resume, and ResumeFrame or ResumeFixed steps it once that is met. Start
 * hands the coroutine frame to the state, which owns it from then on. Nested routines share the
 * outer one's state, with leaf naming the innermost. A frame may be destroyed only while
 * suspended, so Stop and Clear leave a running one alone and Step finishes a stopped one when
 * control returns.
 */
#include "engine/time/routine.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {
// Counts fixed steps, so a FixedStep wait begun inside a fixed step waits for the next.
int g_fixedStepCount = 0;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = other.h_;
    other.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// A nested routine hands control straight back to its parent. The outermost has no continuation,
// so control returns to resume() in Step, with the frame still there for done() and the exception
// to be read.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

// Links the child to the parent's state and starts it at once, within the same Step; its waits
// then land in the state the scheduler polls.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = h_;
  return h_;
}

void Routine::await_resume() {
  // Rethrown at the parent's co_await, so the parent can catch it; uncaught, it passes up level by
  // level until Step logs it.
  if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
}

RoutineState::~RoutineState() {
  if (top) top.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopped;
}

void detail::Suspend(RoutineState& s, std::coroutine_handle<> h, RoutineWait wait, double amount) {
  s.leaf = h;
  s.wait = wait;
  switch (wait) {
    case RoutineWait::Seconds:
      // The frame is kept besides the target so that even Seconds(0) waits for a later frame.
      // Seconds(0.5) begun at time 2.0 gets the target 2.5.
      s.frame = Time::frameCount();
      s.target = Time::timeAsDouble() + amount;
      break;
    case RoutineWait::RealSeconds:
      s.frame = Time::frameCount();
      s.target = Time::realtimeAsDouble() + amount;
      break;
    case RoutineWait::FixedStep:
      s.frame = g_fixedStepCount;
      break;
    default:
      s.frame = Time::frameCount();
      break;
  }
}

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.sceneObject().activeInHierarchy() || !owner.IsAlive()) {
    Log::Error("A routine could not be started because the object '" + owner.sceneObject().name +
                   "' is inactive.",
               &owner);
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->owner = Ref<Behaviour>(&owner);
  s->top = routine.release();
  s->top.promise().state = s.get();
  s->leaf = s->top;
  // Both lists are filled before the first step, so that StopAllOf called by the routine itself
  // finds it.
  states_.push_back(s);
  owner.routines_.push_back(s);
  Step(s);
  return RoutineHandle(s);
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& s) {
  s->wait = RoutineWait::None;
  s->running = true;
  s->leaf.resume();
  s->running = false;
  if (s->top.done()) {
    if (auto e = s->top.promise().exception) {
      Behaviour* owner = s->owner.get();
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        LogGuardedException("a routine", owner, ex.what());
      } catch (...) {
        LogGuardedException("a routine", owner, "unknown exception");
      }
    }
    Finish(*s);
  } else if (s->stopped) {
    Finish(*s);
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  s.finished = true;
  s.predicate = nullptr;
  if (s.top) {
    auto top = s.top;
    // Cleared before destroy(), so that neither a destructor calling back into the scheduler nor
    // ~RoutineState destroys the frame again.
    s.top = nullptr;
    s.leaf = nullptr;
    top.destroy();  // also destroys any nested routine it was awaiting
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.state_.lock();
  if (!s || s->finished) return;
  s->stopped = true;
  // A routine that stops itself ends at its next wait; its frame cannot go while it runs.
  if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAllOf(Behaviour& owner) {
  auto list = std::move(owner.routines_);
  owner.routines_.clear();
  for (auto& weak : list) Stop(RoutineHandle(weak));
}

void RoutineScheduler::ResumeFrame() {
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double real = Time::realtimeAsDouble();
  iterating_ = true;
  for (size_t i = 0; i < states_.size(); ++i) {
    // Indexing and an own reference are needed because a step may start routines, growing states_,
    // or call Clear.
    std::shared_ptr<RoutineState> s = states_[i];
    if (s->finished || s->stopped || s->running) continue;
    if (!s->owner) {
      Finish(*s);
      continue;
    }
    bool ready = false;
    switch (s->wait) {
      case RoutineWait::NextFrame:
        ready = frame > s->frame;
        break;
      case RoutineWait::Seconds:
        ready = frame > s->frame && now >= s->target;
        break;
      case RoutineWait::RealSeconds:
        ready = frame > s->frame && real >= s->target;
        break;
      case RoutineWait::Until:
      case RoutineWait::While: {
        bool value = false;
        bool ok =
            Guarded("a routine's wait condition", s->owner.get(), [&] { value = s->predicate(); });
        if (!ok) {
          Finish(*s);
          continue;
        }
        ready = s->wait == RoutineWait::Until ? value : !value;
        break;
      }
      default:
        break;
    }
    if (ready) Step(s);
  }
  iterating_ = false;
  Compact();
}

void RoutineScheduler::ResumeFixed() {
  // Counted up before the loop: a wait recorded at 5 is ready in the call that makes it 6, and one
  // begun during that call stores 6 and waits for 7.
  ++g_fixedStepCount;
  iterating_ = true;
  for (size_t i = 0; i < states_.size(); ++i) {
    std::shared_ptr<RoutineState> s = states_[i];
    if (s->finished || s->stopped || s->running || s->wait != RoutineWait::FixedStep) continue;
    if (g_fixedStepCount > s->frame) Step(s);
  }
  iterating_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

void RoutineScheduler::Clear() {
  auto list = std::move(states_);
  states_.clear();
  // A running routine is only dropped from the list; its frame goes with the last reference to its
  // state at the latest.
  for (auto& s : list)
    if (!s->running) Finish(*s);
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  // Routines finished since the last Compact are still listed.
  for (auto& s : states_) n += !s->finished;
  return n;
}

}  // namespace engine
