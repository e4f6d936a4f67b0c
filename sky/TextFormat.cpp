/*
 * Turns seconds into tenths of a minute and into "HH:MM:SS" of their own day, with integer
 * arithmetic only. DayShift floors toward minus infinity, so FormatClockSeconds can fold times
 * before 00:00 or past 24:00 into one day.
 */
#include "sky/TextFormat.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace sky {

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerDay = 86400;

// a / b rounded to the nearest, halves away from zero (b > 0).
int RoundedQuotient(int a, int b)
{
    // Doubling the numerator adds half of b before dividing: 30 s over 60 gives (60 + 60) / 120 =
    // 1, while 29 s gives 0.
    return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

} // namespace

int TenthsOfMinute(int seconds)
{
    return RoundedQuotient(seconds * 10, kSecondsPerMinute);
}

std::string FormatTenths(int tenths, bool plusSign)
{
    const int magnitude = std::abs(tenths);
    std::string text = tenths < 0 ? "-" : (plusSign && tenths > 0 ? "+" : "");
    text += std::to_string(magnitude / 10);
    text += '.';
    text += char('0' + magnitude % 10);
    return text;
}

int DayShift(int seconds)
{
    // Rounds down, not toward zero: -30 gives -((86399 + 30) / 86400) = -1.
    return seconds >= 0 ? seconds / kSecondsPerDay : -((kSecondsPerDay - 1 - seconds) / kSecondsPerDay);
}

std::string FormatClockSeconds(int seconds)
{
    const int ofDay = seconds - DayShift(seconds) * kSecondsPerDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
    return text;
}



} // namespace sky
