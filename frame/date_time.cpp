/*
 * Converts between local-time texts, calendar dates and system clock time points. Both parsers
 * check length and separators first, then the digits at fixed positions, then the ranges, so each
 * step can rely on the one before. Clock values are split into local fields by one helper, so the
 * results depend on the time zone in force.
 */
#include "frame/date_time.h"

#include <cstdio>
#include <ctime>

namespace DateTimeText {

namespace {

// Reads exactly `count` digits at text[pos].
bool Digits(const std::string& text, size_t pos, size_t count, int& out) {
  // Tested before the loop, so no index runs past the end of the text.
  if (pos + count > text.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  // Written only after every digit has passed, so a failed read leaves the caller's variable as it
  // was.
  out = v;
  return true;
}

std::tm LocalTm(Clock::time_point t) {
  const std::time_t tt = Clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

}  // namespace

bool IsValidDate(int day, int month, int year) {
  // The lower bounds also protect the unsigned casts below, where a negative month or day would
  // wrap to a large number.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const std::chrono::year_month_day ymd{std::chrono::year(year),
                                        std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  // Knows month lengths and leap years: 29/02/2020 passes, 29/02/2021 does not.
  return ymd.ok();
}

std::optional<CivilDate> ParseDayMonthYear(const std::string& text) {
  CivilDate d;
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  if (!Digits(text, 0, 2, d.day) || !Digits(text, 3, 2, d.month) || !Digits(text, 6, 4, d.year))
    return std::nullopt;
  if (!IsValidDate(d.day, d.month, d.year)) return std::nullopt;
  return d;
}

std::string FormatDayMonthYear(int day, int month, int year) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", day, month, year);
  return buffer;
}

std::string FormatSortable(Clock::time_point t) {
  const std::tm tm = LocalTm(t);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buffer;
}

std::optional<Clock::time_point> ParseSortable(const std::string& text) {
  int year, month, day, hour, minute, second;
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
    return std::nullopt;
  // Digits accepts no sign, so the time fields cannot be negative and need only an upper bound.
  if (!IsValidDate(day, month, year) || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2021 is stored as 121 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // local rules decide
  const std::time_t tt = std::mktime(&tm);
  if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
  return Clock::from_time_t(tt);
}

double OleAutomationDate(Clock::time_point t) {
  using namespace std::chrono;
  const std::tm tm = LocalTm(t);
  // Both dates become plain calendar days before the subtraction, so the hour of the day and
  // daylight saving cannot shift the count: 1 January 1900 gives 2.
  const sys_days local{year(tm.tm_year + 1900) / (tm.tm_mon + 1) / tm.tm_mday};
  const sys_days epoch{year(1899) / December / 30};
  return static_cast<double>((local - epoch).count());
}

}  // namespace DateTimeText
