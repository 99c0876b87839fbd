// Invariant date and time texts and the OLE automation day number, in local time. Parsing
// is exact: every digit in place, nothing before or after, and the fields must form a real
// calendar date; anything else gives none.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace DateTimeText {

using Clock = std::chrono::system_clock;

struct CivilDate {
  int year = 1;
  int month = 1;
  int day = 1;
  auto operator<=>(const CivilDate&) const = default;
};

// "dd/MM/yyyy", for example "05/03/2021".
std::optional<CivilDate> ParseDayMonthYear(const std::string& text);
std::string FormatDayMonthYear(int day, int month, int year);
// True when the three numbers form a date of the calendar (years 1 to 9999).
bool IsValidDate(int day, int month, int year);

// "yyyy-MM-ddTHH:mm:ss" in local time, no fraction and no offset.
std::string FormatSortable(Clock::time_point t);
std::optional<Clock::time_point> ParseSortable(const std::string& text);

// Days since 30 December 1899 of the local date of `t`, at midnight (a whole number).
double OleAutomationDate(Clock::time_point t);

}  // namespace DateTimeText
