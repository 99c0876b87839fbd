/*
 * Writes each design event to the log and keeps it in a bounded in-memory queue. Both
 * AddDesignEvent overloads go through Keep, and the queue and the flag share one mutex. The flag
 * is only reported by IsInitialized; it does not decide whether an event is kept.
 */
#include "engine/platform/analytics.h"

#include <deque>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

struct AnalyticsState {
  std::mutex mutex;
  bool initialized = false;
  std::deque<DesignEvent> events;
};

AnalyticsState& State() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static AnalyticsState state;
  return state;
}

void Keep(DesignEvent event) {
  // Built before the event is moved away, and logged after the lock is released.
  std::string line = "Analytics design event: " + event.name;
  if (event.value) line += " = " + std::to_string(*event.value);
  {
    AnalyticsState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.events.push_back(std::move(event));
    // Each call adds one event, so dropping one holds the limit: the 10001st pushes out the
    // oldest.
    if (s.events.size() > Analytics::kMaxKeptEvents) s.events.pop_front();
  }
  Log::Info(line);
}

}  // namespace

void Analytics::Initialize(const std::string& gameKey, const std::string& secretKey) {
  bool haveKeys = !gameKey.empty() && !secretKey.empty();
  if (haveKeys)
    Log::Info("Analytics initialised; design events stay on this device.");
  else
    Log::Warning("Analytics keys are not set; analytics stays off.");
  AnalyticsState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.initialized = haveKeys;
}

bool Analytics::IsInitialized() {
  AnalyticsState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.initialized;
}

void Analytics::AddDesignEvent(const std::string& eventName) {
  Keep({eventName, std::nullopt});
}

void Analytics::AddDesignEvent(const std::string& eventName, float value) {
  Keep({eventName, value});
}

std::vector<DesignEvent> Analytics::Events() {
  AnalyticsState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return {s.events.begin(), s.events.end()};
}

void Analytics::ResetForTests() {
  AnalyticsState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.initialized = false;
  s.events.clear();
}

}  // namespace engine
