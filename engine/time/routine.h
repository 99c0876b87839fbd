// Routines: resumable sequences written as C++20 coroutines and stepped by the engine.
//
//   engine::Routine Blink(Ref<SpriteRenderer> r) { ... co_await engine::Seconds(0.5f); ... }
//   StartRoutine(Blink(renderer));
//
// A routine is lazy until a behaviour starts it; its first step runs inside StartRoutine.
// Rules that keep g++ 12 safe: write routines as member functions or free functions that
// take parameters by value; never as a coroutine lambda with captures; put a co_await
// result in a named local, never inside a larger expression; await fresh values
// (`co_await Seconds(1)`), since g++ 12 copies an awaited lvalue into the frame; and let the
// predicate of an awaited Until or While capture nothing that owns (no Ref, no shared_ptr):
// g++ 12 destroys that closure twice, so each owning capture is released once too often.
// Wait for such a handle with `while (...) co_await NextFrame();` instead.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // co_await another routine: runs it nested, from its first step, inside this routine;
  // stopping the outer routine stops the inner one.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  Handle h_;
};

// What a suspended routine waits for.
enum class RoutineWait { None, NextFrame, Seconds, RealSeconds, Until, While, FixedStep };

struct RoutineState {
  Ref<Behaviour> owner;
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // the innermost coroutine, resumed when the wait is over
  RoutineWait wait = RoutineWait::None;
  double target = 0;
  int frame = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  ~RoutineState();
};

// Handle to a started routine, for StopRoutine. Empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  // True while the routine has not finished or been stopped.
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

 private:
  friend class RoutineScheduler;
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
template <class P>
RoutineState& StateOf(std::coroutine_handle<P> h) {
  return *h.promise().state;
}
void Suspend(RoutineState& s, std::coroutine_handle<> h, RoutineWait wait, double target);
}  // namespace detail

// Waits until the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    detail::Suspend(detail::StateOf(h), h, RoutineWait::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

namespace detail {
template <RoutineWait Kind>
struct TimedWait {
  explicit TimedWait(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    Suspend(StateOf(h), h, Kind, seconds);
  }
  void await_resume() const noexcept {}
};

template <RoutineWait Kind>
struct PredicateWait {
  explicit PredicateWait(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    RoutineState& s = StateOf(h);
    s.predicate = std::move(predicate);
    Suspend(s, h, Kind, 0);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits for this many seconds of scaled game time (stands still at a time scale of 0).
struct Seconds : detail::TimedWait<RoutineWait::Seconds> {
  using TimedWait::TimedWait;
};

// Waits for this many seconds of real time, whatever the time scale.
struct RealSeconds : detail::TimedWait<RoutineWait::RealSeconds> {
  using TimedWait::TimedWait;
};

// Waits until the predicate holds (Until) or while it holds (While); checked once per
// frame in the routine step, starting with the frame in which the wait began.
struct Until : detail::PredicateWait<RoutineWait::Until> {
  using PredicateWait::PredicateWait;
};

struct While : detail::PredicateWait<RoutineWait::While> {
  using PredicateWait::PredicateWait;
};

// Waits until just after the next fixed step's FixedUpdate.
struct FixedStep {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    detail::Suspend(detail::StateOf(h), h, RoutineWait::FixedStep, 0);
  }
  void await_resume() const noexcept {}
};

// Steps every running routine of a stage.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAllOf(Behaviour& owner);
  // The frame's routine step: next-frame, elapsed, Until and While waits.
  void ResumeFrame();
  // After a fixed step: FixedStep waits.
  void ResumeFixed();
  void Clear();
  size_t Count() const;

 private:
  void Step(const std::shared_ptr<RoutineState>& s);
  void Finish(RoutineState& s);
  void Compact();
  std::vector<std::shared_ptr<RoutineState>> states_;
  bool iterating_ = false;
};

}  // namespace engine
