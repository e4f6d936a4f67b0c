#include "schedule/RowRules.h"

ClockTime ShiftAndClamp(ClockTime t, int offsetMinutes)
{
    // Truncating division: r carries the sign of the offset.
    const int q = offsetMinutes / 60;
    const int r = offsetMinutes % 60;
    int h = t.hour + q;
    int m = t.minute + r;
    if (m < 0) {
        h -= 1;
        m += 60;
    } else if (m > 59) {
        h += 1;
        m %= 60;
    }
    if (h < 0)
        return {0, 0};
    if (h > 23)
        return {23, 59};
    return {h, m};
}

ClockTime ApplyNotBefore(ClockTime t, ClockTime limit)
{
    if (t.hour < limit.hour)
        return limit;
    if (t.hour == limit.hour && t.minute < limit.minute)
        t.minute = limit.minute;
    return t;
}

ClockTime ApplyNotAfter(ClockTime t, ClockTime limit)
{
    if (t.hour > limit.hour)
        return limit;
    if (t.hour == limit.hour && t.minute > limit.minute)
        t.minute = limit.minute;
    return t;
}
