#pragma once
// Number and text pieces of the comparison's and the check's renderings; none
// of them depends on the process locale.

#include <string>
#include <string_view>

namespace sky {

// Tenths of a minute from seconds, rounded half away from zero (3 s gives 1, -3 s gives -1).
int TenthsOfMinute(int seconds);

// Tenths as "-1.2", "0.0", "13.7"; with `plusSign` a positive value gets "+".
std::string FormatTenths(int tenths, bool plusSign = false);

// Seconds from a date's 00:00 as "HH:MM:SS" of their own day (86400 + 30 gives
// "00:00:30", -30 gives "23:59:30").
std::string FormatClockSeconds(int seconds);

// Whole days that `seconds` lies before (negative) or after the date's day.
int DayShift(int seconds);


} // namespace sky
