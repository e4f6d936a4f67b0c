/*
 * Turns a computed twilight time into a table cell in two stages. ShiftAndClamp moves the time by
 * the offset and holds it inside the day, then ApplyNotBefore or ApplyNotAfter bounds it by the
 * user's limit. MorningPath and EveningPath keep each stage in a TwilightPath, with flags telling
 * whether the clamp or the limit changed the time.
 */
#include "schedule/RowRules.h"

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kLastMinuteOfDay = 23 * kMinutesPerHour + 59;

TwilightPath ShiftedPath(ClockTime computed, int offsetMinutes)
{
    TwilightPath path;
    path.computed = computed;
    path.shifted = ShiftAndClamp(computed, offsetMinutes);
    // Clamping is judged from the raw minute count, so 23:30 shifted by 45 gives 1455, which is
    // past 1439: the path is marked clamped while shifted reads 23:59.
    const int unclamped = computed.hour * kMinutesPerHour + computed.minute + offsetMinutes;
    path.clamped = unclamped < 0 || unclamped > kLastMinuteOfDay;
    return path;
}

} // namespace

ClockTime ShiftAndClamp(ClockTime t, int offsetMinutes)
{
    // Truncating division: r carries the sign of the offset.
    const int q = offsetMinutes / 60;
    // For an offset of -75, q is -1 and r is -15, so 04:10 becomes hour 3, minute -5, and after
    // the borrow 02:55.
    const int r = offsetMinutes % 60;
    int h = t.hour + q;
    int m = t.minute + r;
    if (m < 0) {
        h -= 1;
        m += 60;
    } else if (m > 59) {
        h += 1;
        // m is at most 118 here, so the remainder equals subtracting 60 once.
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
    // The hour decides first; only an equal hour compares the minutes.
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

TwilightPath MorningPath(ClockTime computed, int offsetMinutes, ClockTime notBefore)
{
    TwilightPath path = ShiftedPath(computed, offsetMinutes);
    path.cell = ApplyNotBefore(path.shifted, notBefore);
    path.limited = !(path.cell == path.shifted);
    return path;
}

TwilightPath EveningPath(ClockTime computed, int offsetMinutes, ClockTime notAfter)
{
    TwilightPath path = ShiftedPath(computed, offsetMinutes);
    path.cell = ApplyNotAfter(path.shifted, notAfter);
    path.limited = !(path.cell == path.shifted);
    return path;
}
