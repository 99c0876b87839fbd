// The wall clock the parental area reads its dates from; tests set the day.
#pragma once

#include <chrono>
#include <functional>

namespace parental {

struct WallClock {
  using TimePoint = std::chrono::system_clock::time_point;
  // When set, Now() returns what it gives.
  static inline std::function<TimePoint()> nowForTests;
  static TimePoint Now() { return nowForTests ? nowForTests() : std::chrono::system_clock::now(); }
  // Days since 30 December 1899 in local time, with the time of day as the fraction.
  static double OleNow();
  // Today's local midnight as an OLE Automation date (a whole number).
  static double OleToday();
};

}  // namespace parental
