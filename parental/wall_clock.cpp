/*
 * Turns the clock's current time into OLE Automation day numbers, whole or with a fraction.
 */
#include "parental/wall_clock.h"

#include <ctime>

#include "frame/date_time.h"

namespace parental {

double WallClock::OleToday() {
  return DateTimeText::OleAutomationDate(Now());
}

double WallClock::OleNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(Now());
  std::tm local{};
  localtime_r(&t, &local);
  const double secondsToday = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  // At 18:00 local time, 64800 / 86400 adds 0.75.
  return OleToday() + secondsToday / 86400.0;
}

}  // namespace parental
