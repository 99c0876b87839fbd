// The source of real time. The window loop reads the system clock; tests and the
// headless runner inject a manual clock that they step themselves.
#pragma once

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock was made.
  virtual double Now() const = 0;
};

class SystemClock : public Clock {
 public:
  SystemClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

}  // namespace engine
