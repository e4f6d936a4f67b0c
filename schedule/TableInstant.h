#pragma once
// The moment a table time stands for, and its ISO 8601 text with the offset:
// one rule for the calendar file, the JSON and the CSV, and the comparison's
// true times.

#include "schedule/Schedule.h"

#include <chrono>
#include <optional>
#include <string>

// The moment a table time stands for: the clock time on its date, with the
// offset from UTC the table used on that date.
struct TableInstant
{
    std::chrono::sys_time<std::chrono::minutes> utc;
    int offsetMinutes = 0;  // the time zone and, where the table added it, the summer hour
};

// The moment of a table time, for the calendar, the JSON and the CSV alike:
// the time on `date` less the time zone and, with the summer-time switch on
// and on a date the calculator counts as summer time (hour 0 of the day), one
// hour more. It can fall on the day before or after in UTC. nullopt for a
// date that is no calendar date or a time outside 00:00..23:59 (a limit typed
// beyond the day).
std::optional<TableInstant> InstantOf(const ScheduleInput& input, const TableDate& date, ClockTime time);

// ISO 8601 with the offset: "2009-03-29T05:43:00+01:00", the row's own date
// and clock time.
std::string IsoText(const TableInstant& instant);

// The offset from UTC of the table's clock on `date`, in minutes: the time
// zone and, with the summer-time switch on and on a date the calculator counts
// as summer time, one hour more.
int TableOffsetMinutes(const ScheduleInput& input, const TableDate& date);

// A moment to the second as ISO 8601 in the clock `offsetMinutes` ahead of
// UTC: "2024-06-23T00:44:56+12:00".
std::string IsoText(std::chrono::sys_seconds utc, int offsetMinutes);
