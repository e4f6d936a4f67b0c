/*
 * Builds the German range message and checks a field's text against its range; the field overload
 * just looks up RangeOf.
 */
#include "schedule/FieldRules.h"

#include <string>

std::string RangeMessage(const FieldRange& range, std::string_view things)
{
    return "Es dürfen nur " + std::string(things) + " zwischen \"" + std::to_string(range.lower) + "\" und \""
           + std::to_string(range.upper) + "\" eingegeben werden.";
}

FieldCheck CheckField(InputField field, std::string_view text)
{
    return CheckField(RangeOf(field), text);
}

FieldCheck CheckField(const FieldRange& range, std::string_view text)
{
    FieldCheck check;
    if (range.decimal) {
        const std::optional<float> scanned = LeadingFloat(text);
        // A text with no number reads as 0, which is refused only by a range that excludes 0.
        float v = scanned.value_or(0.0f);
        // Longitude "181" is refused and written back as "0.000".
        if (v < float(range.lower) || v > float(range.upper)) {
            check.refused = true;
            v = 0.0f;
        }
        check.text = FormatThreeDecimals(double(v));
    } else {
        int v = LeadingInteger(text);
        if (v < range.lower || v > range.upper) {
            check.refused = true;
            v = 0;
        }
        check.text = std::to_string(v);
    }
    return check;
}
