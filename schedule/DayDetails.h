#pragma once
// Each day of a table with what became of its times on the way into the
// table: the engine's result, the kind of day, the shifted time and whether
// the clamp or a limit changed it. For looks beside the table (a settings
// check, a comparison); the table itself comes from BuildRows.

#include "core/TwilightCalc.h"
#include "schedule/RowRules.h"
#include "schedule/Schedule.h"

#include <vector>

// One twilight of a day on its way into the table.
struct TwilightPath
{
    ClockTime computed;   // the engine's time, with the summer hour
    ClockTime shifted;    // after the offset, held inside 00:00..23:59
    bool clamped = false; // the offset pushed the time before 00:00 or past 23:59
    bool limited = false; // "Nicht vor" / "Nicht nach" changed the shifted time
    ClockTime cell;       // the table's time
};

struct DayDetail
{
    TableDate date;
    TwilightDayKind kind = TwilightDayKind::Normal;
    bool summerHour = false;  // the summer hour was added to both times
    TwilightPath morning;
    TwilightPath evening;
};

// The days of the table for `input`, computed with `calc` as BuildRows does
// (it stores the place and the summer-time switch in it). The cells equal the
// table's texts for the same input.
std::vector<DayDetail> BuildDayDetails(const ScheduleInput& input, CTwilightCalc& calc);
