/*
 * Turns a table's date and clock time into a UTC moment by subtracting the table's offset, which
 * is the time zone plus an optional summer hour. It also writes moments back as ISO 8601 text in a
 * given offset, so every export shares one conversion.
 */
#include "schedule/TableInstant.h"

#include <cstdio>

int TableOffsetMinutes(const ScheduleInput& input, const TableDate& date)
{
    return input.timeZone * 60 + (input.summerTime && SummerHourOnDate(date) ? 60 : 0);
}

std::optional<TableInstant> InstantOf(const ScheduleInput& input, const TableDate& date, ClockTime time)
{
    using namespace std::chrono;
    if (!IsCalendarDate(date) || !IsClockTime(time))
        return std::nullopt;
    const year_month_day localDay{year{date.year}, month{unsigned(date.month)}, day{unsigned(date.day)}};
    const int offset = TableOffsetMinutes(input, date);
    // Local midnight plus the clock time, less the offset: 00:30 with an offset of 120 minutes
    // gives 22:30 UTC on the day before.
    return TableInstant{sys_days{localDay} + minutes{time.hour * 60 + time.minute} - minutes{offset}, offset};
}

std::string IsoText(const TableInstant& instant)
{
    return IsoText(std::chrono::sys_seconds{instant.utc}, instant.offsetMinutes);
}

std::string IsoText(std::chrono::sys_seconds utc, int offsetMinutes)
{
    using namespace std::chrono;
    const sys_seconds local = utc + minutes{offsetMinutes};
    const sys_days day = floor<days>(local);
    const year_month_day ymd{day};
    const int secondOfDay = int((local - day).count());
    // The sign is written separately and the magnitude is split into hours and minutes, so -330
    // prints as "-05:30".
    const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60,
                  offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}
