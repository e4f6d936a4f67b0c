#pragma once
// The checks of the nine input fields: range, message and the normalised text
// that is written back ("%.3f" for longitude and latitude, "%d" for the rest).

#include "schedule/NumberText.h"

#include <string>
#include <string_view>

enum class InputField
{
    Longitude,
    Latitude,
    TimeZone,
    MorningOffset,
    EveningOffset,
    MorningHour,
    MorningMinute,
    EveningHour,
    EveningMinute,
};

struct FieldRange
{
    int lower = 0;         // inclusive
    int upper = 0;         // inclusive
    bool decimal = false;  // checked as a decimal number and shown with three decimals
};

constexpr FieldRange RangeOf(InputField field)
{
    switch (field) {
    case InputField::Longitude:
        return {-180, 180, true};
    case InputField::Latitude:
        return {-90, 90, true};
    case InputField::TimeZone:
        return {-12, 12, false};
    // Both offsets accept -60..60; the morning message names the same bounds.
    case InputField::MorningOffset:
    case InputField::EveningOffset:
        return {-60, 60, false};
    case InputField::MorningHour:
    case InputField::EveningHour:
        return {0, 23, false};
    case InputField::MorningMinute:
    case InputField::EveningMinute:
        return {0, 59, false};
    }
    return {0, 0, false};
}

// "Es dürfen nur Werte zwischen \"-180\" und \"180\" eingegeben werden." (UTF-8).
// `things` names what is entered, in the plural: "Werte" for the fields,
// "Jahre", "Monate" or "Tage" for a date.
std::string RangeMessage(const FieldRange& range, std::string_view things = "Werte");

struct FieldCheck
{
    std::string text;     // the normalised text to write back
    bool refused = false; // true: out of range, the message is due and the value became 0
};

// Checks a field's text the way the dialog does when the field loses focus.
// Decimal fields read a single-precision number ("12abc" gives 12, "51,5" gives
// 51); integer fields read the leading whole number ("7.9" gives 7). A value
// outside the range is refused and becomes 0. A text with no number becomes 0
// without a message. Decimal text is read with the point as separator whatever
// the process locale.
FieldCheck CheckField(InputField field, std::string_view text);

// The same check for a range of values of one's own.
FieldCheck CheckField(const FieldRange& range, std::string_view text);
