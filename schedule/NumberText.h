#pragma once
// The program's number and clock texts, read and written in one place: the
// lenient readings of what a user typed into a field holds (as C's atoi, "%f"
// and "%d:%d" read them), the strict readings of the command line, and the
// fixed formats of the table and the fields. Every reading and
// writing uses the point as decimal separator, whatever the process locale.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct ClockTime
{
    int hour = 0;
    int minute = 0;
};

inline bool operator==(ClockTime a, ClockTime b)
{
    return a.hour == b.hour && a.minute == b.minute;
}

// A number read from the start of a text, and how many characters it took.
template <class Number>
struct NumberRead
{
    Number value;
    std::size_t length;
};

// ---- Building blocks ---------------------------------------------------------

// The text after its leading white space, as C's isspace knows it in the "C"
// locale (blank, tab, line feed, vertical tab, form feed, carriage return).
std::string_view SkipCSpace(std::string_view text);

// A whole number right at the start of the text: one optional sign, then the
// decimal digits up to the first other character. Values beyond the int range
// are held at its ends. nullopt when no digit follows the sign.
std::optional<NumberRead<int>> ReadInteger(std::string_view text);

// A single-precision number right at the start of the text, as strtof reads it
// in the "C" locale: one optional sign, then digits with an optional point and
// exponent, or "inf", "infinity", "nan". A value beyond the float range gives
// infinity, one too small for it zero. nullopt when no number starts the text.
std::optional<NumberRead<float>> ReadFloat(std::string_view text);

// ---- Lenient readings: a field's text or a table cell --------------------------

// The leading whole number of a text as C's atoi reads it: leading white space,
// one optional sign, the digits up to the first other character; 0 when there
// are no digits ("51.500" gives 51, "-0.750" gives 0, "abc" gives 0). Values
// beyond the int range are held at its ends.
int LeadingInteger(std::string_view text);

// The leading single-precision number of a text as "%f" reads it (white space,
// sign, digits, point, exponent, "inf"); nullopt when no number starts the text
// or it is not a number ("nan").
std::optional<float> LeadingFloat(std::string_view text);

// Reads "hour:minute" as C's scanf pattern "%d:%d" does: optional white space,
// a signed whole number, a colon right after it, optional white space, a second
// signed whole number; whatever follows is ignored. False when that does not
// give both numbers. Numbers beyond the int range are held at their ends.
bool ParseClockCell(std::string_view text, int& hour, int& minute);

// The degrees a place field's text stands for: its decimal number (point as
// separator) where the whole degrees of that number are `wholeDegrees`, the
// degrees the table was computed with; otherwise `wholeDegrees` itself, so
// that the decimals never contradict the table (for "abc" or "1e2").
double TypedDegrees(std::string_view text, int wholeDegrees);

// ---- Strict readings: the whole text is the number -----------------------------

// One optional sign and one to nine decimal digits, nothing else ("+5", "-12",
// "2009"); nullopt for "", " 5", "5 ", "1.5", "+-1" or ten digits.
std::optional<int> StrictInteger(std::string_view text);

// A decimal number with the point as separator and nothing else:
// [+-] (digits [. digits] | . digits) [(e|E) [+-] digits]. No white space, no
// comma, no "inf" or "nan".
bool IsStrictDecimal(std::string_view text);

// "H:MM" or "HH:MM": one or two digits, a colon, one or two digits, nothing
// else; no sign. The hour and minute are not checked against 23 and 59.
std::optional<ClockTime> StrictClockTime(std::string_view text);

// A calendar date of a table row.
struct TableDate
{
    int year = 0;
    int month = 0;
    int day = 0;
};

inline bool operator==(const TableDate& a, const TableDate& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Whether `date` is a real calendar date: year 1 or later, the day within its month.
bool IsCalendarDate(const TableDate& date);

// Whether `t` is a time of the clock, 00:00..23:59.
bool IsClockTime(ClockTime t);

// ---- Writing ------------------------------------------------------------------

// "2009-06-21": each part zero-padded to 4, 2 and 2 digits (printf "%4.4d-%2.2d-%2.2d").
std::string FormatDate(int year, int month, int day);
std::string FormatDate(const TableDate& date);

// "04:34" (printf "%2.2d:%2.2d").
std::string FormatTime(ClockTime t);

// v formatted like printf "%.3f", always with a point.
std::string FormatThreeDecimals(double v);
