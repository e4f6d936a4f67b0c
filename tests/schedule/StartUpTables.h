#pragma once
// Tables at the start-up place with the start-up settings, for one period.

#include "schedule/Schedule.h"

#include <ostream>
#include <vector>

// Readable values in test failures.
inline void PrintTo(const ClockTime& t, std::ostream* os) { *os << FormatTime(t); }
inline void PrintTo(const TableDate& d, std::ostream* os) { *os << FormatDate(d); }

inline ScheduleInput StartUpInput(Period period, int year, int month = 1, int day = 1)
{
    ScheduleInput input;
    input.period = period;
    input.year = year;
    input.month = month;
    input.day = day;
    return input;
}

inline std::vector<ScheduleRow> StartUpRows(Period period, int year, int month = 1, int day = 1)
{
    CTwilightCalc calc;
    return BuildRows(StartUpInput(period, year, month, day), calc);
}
