#pragma once
// The day rows of a year, a month or a day: one computation per day, each time
// shifted, clamped and limited, and turned into the three table texts.

#include "core/StartUpValues.h"
#include "core/TwilightCalc.h"
#include "schedule/RowRules.h"

#include <string>
#include <vector>

enum class Period
{
    None,   // no period chosen: no rows
    Year,
    Month,
    Day,
};

// The inputs of one table; the defaults are the dialog's start-up values (the
// year aside: the dialog starts with the current one).
struct ScheduleInput
{
    int longitude = startup::kLongitude;  // whole degrees, east positive
    int latitude = startup::kLatitude;    // whole degrees, north positive
    int timeZone = startup::kTimeZone;    // whole hours ahead of UTC
    bool summerTime = startup::kSummerTime;
    Period period = Period::Year;
    int year = 2009;     // 1900..2099
    int month = 1;       // 1..12, used by Month and Day
    int day = 1;         // used by Day only; not checked against the month
    int morningOffsetMinutes = startup::kMorningOffsetMinutes;
    ClockTime notBefore{startup::kNotBeforeHour, startup::kNotBeforeMinute};
    int eveningOffsetMinutes = startup::kEveningOffsetMinutes;
    ClockTime notAfter{startup::kNotAfterHour, startup::kNotAfterMinute};
};

struct ScheduleRow
{
    std::string date;     // "2009-06-21"
    std::string morning;  // "04:34"
    std::string evening;  // "22:40"
};

// The dates of the chosen period in the table's order: the whole year, the
// month, or the one day (its day not checked against the month); none for
// Period::None.
std::vector<TableDate> DaysOfPeriod(const ScheduleInput& input);

// The engine's record of a table date, at 00:00 as the engine takes every day
// of a table.
CalcDate CalcDateOf(const TableDate& date);

// Stores the place and the summer-time switch of `input` in `calc`, as every
// computation of a table starts.
void StoreTableInputs(const ScheduleInput& input, CTwilightCalc& calc);

// Whether the engine adds the summer hour on `date` when the switch is on: its
// summer rule with the date taken at 00:00, as it takes every day of a table.
bool SummerHourOnDate(const TableDate& date);

// The rows of the chosen period in date order, computed with `calc`: stores the
// place and the summer-time switch in it and leaves the last day's result there
// (the dialog passes theTwilightCalc, the command line a calculator of its own).
std::vector<ScheduleRow> BuildRows(const ScheduleInput& input, CTwilightCalc& calc);

// The morning and evening cell of one computed day.
ClockTime MorningCell(const TwilightResult& r, const ScheduleInput& input);
ClockTime EveningCell(const TwilightResult& r, const ScheduleInput& input);
