// Helpers shared by the profile tests: a fixed time zone and dates built from UTC fields.
#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "frame/profiles/played_game_info.h"

// Central European time with its summer rule, spelt as a POSIX rule so no zone database is
// needed: +01:00 in March, +02:00 in July.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone = "CET-1CEST,M3.5.0,M10.5.0/3") {
    if (const char* previous = std::getenv("TZ")) previous_ = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

inline PlayedGameInfo::DateTime UtcDate(int year, unsigned month, unsigned day, int hour,
                                        int minute, int second, int64_t ticks = 0) {
  using namespace std::chrono;
  auto midnight = sys_days(std::chrono::year(year) / month / day);
  return PlayedGameInfo::DateTime(midnight) + hours(hour) + minutes(minute) + seconds(second) +
         PlayedGameInfo::DateTime::duration(ticks);
}
