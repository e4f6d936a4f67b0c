#pragma once
// Rules that turn a computed twilight time into a table cell: the offset shift,
// the 00:00..23:59 clamp and the "Nicht vor" / "Nicht nach" limits (the cell's
// text is FormatTime's).

#include "schedule/NumberText.h"

// Shifts t by offsetMinutes and holds the result inside 00:00..23:59: an
// earlier time gives 00:00, a later one 23:59 (never wraps to another day).
ClockTime ShiftAndClamp(ClockTime t, int offsetMinutes);

// The later of t and the "Nicht vor" limit.
ClockTime ApplyNotBefore(ClockTime t, ClockTime limit);

// The earlier of t and the "Nicht nach" limit.
ClockTime ApplyNotAfter(ClockTime t, ClockTime limit);
