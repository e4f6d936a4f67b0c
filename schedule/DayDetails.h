#pragma once
// Each day of a table with what became of its times on the way into the
// table: the engine's result, the kind of day, the shifted time and whether
// the clamp or a limit changed it. For looks beside the table (a settings
// check); the table itself comes from BuildRows, by the same day computation.

#include "schedule/Schedule.h"

#include <vector>

// The days of the table for `input`, computed with `calc` as BuildRows does
// (it stores the place and the summer-time switch in it). The cells equal the
// rows' times for the same input.
std::vector<DayDetail> BuildDayDetails(const ScheduleInput& input, CTwilightCalc& calc);
