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

// One twilight of a day on its way into the table.
struct TwilightPath
{
    ClockTime computed;   // the engine's time, with the summer hour
    ClockTime shifted;    // after the offset, held inside 00:00..23:59
    bool clamped = false; // the offset pushed the time before 00:00 or past 23:59
    bool limited = false; // "Nicht vor" / "Nicht nach" changed the shifted time
    ClockTime cell;       // the table's time
};

// The way of a computed morning into the table: shifted by its offset, held
// inside the day, raised to "Nicht vor".
TwilightPath MorningPath(ClockTime computed, int offsetMinutes, ClockTime notBefore);

// The way of a computed evening into the table: shifted by its offset, held
// inside the day, lowered to "Nicht nach".
TwilightPath EveningPath(ClockTime computed, int offsetMinutes, ClockTime notAfter);
