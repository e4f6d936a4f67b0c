#include "schedule/NumberText.h"

#include "core/TwilightCalc.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 1 when the text starts with a sign, else 0.
std::size_t SignLength(std::string_view text)
{
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// One to maxDigits decimal digits and nothing else.
bool OnlyDigits(std::string_view text, std::size_t maxDigits)
{
    return !text.empty() && text.size() <= maxDigits && std::all_of(text.begin(), text.end(), IsDigit);
}

// Whether a decimal number (digits, point, exponent) that lies beyond the float
// range is huge rather than tiny: whether its first significant digit stands at
// the ones place or further left once the exponent is applied.
bool ReachesOne(std::string_view number)
{
    const std::size_t mantissaEnd = std::min(number.find_first_of("eE"), number.size());
    const std::string_view mantissa = number.substr(0, mantissaEnd);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    long long place = first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
    if (mantissaEnd < number.size())
        place += ReadInteger(number.substr(mantissaEnd + 1))->value;
    return place >= 0;
}

// Writes v with at least `digits` digits, a minus sign in front when negative
// (printf "%N.Nd"); returns the end of what was written, at most 11 characters
// beyond `digits`.
char* WritePadded(char* out, int v, int digits)
{
    // The table's numbers fill their width: digit by digit from the right.
    constexpr int kPowersOfTen[] = {1, 10, 100, 1000, 10000};
    if (v >= 0 && digits >= 1 && digits <= 4 && v < kPowersOfTen[digits]) {
        for (int i = digits - 1; i >= 0; --i, v /= 10)
            out[i] = char('0' + v % 10);
        return out + digits;
    }
    if (v < 0)
        *out++ = '-';
    unsigned magnitude = v < 0 ? 0u - unsigned(v) : unsigned(v);
    char text[10];
    char* first = std::end(text);
    do {
        *--first = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    out = std::fill_n(out, std::max<std::ptrdiff_t>(0, digits - (std::end(text) - first)), '0');
    return std::copy(first, std::end(text), out);
}

} // namespace

std::string_view SkipCSpace(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
}

std::optional<NumberRead<int>> ReadInteger(std::string_view text)
{
    const std::size_t sign = SignLength(text);
    if (sign == text.size() || !IsDigit(text[sign]))
        return std::nullopt;
    const bool negative = text[0] == '-';
    // from_chars reads a minus but no plus.
    const char* first = text.data() + (negative ? 0 : sign);
    int value = 0;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = negative ? INT_MIN : INT_MAX;
    return NumberRead<int>{value, std::size_t(end - text.data())};
}

std::optional<NumberRead<float>> ReadFloat(std::string_view text)
{
    const std::size_t sign = SignLength(text);
    const char* first = text.data() + sign;
    const char* last = text.data() + text.size();
    // from_chars would read a minus after the sign as a second one.
    if (first == last || *first == '-')
        return std::nullopt;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (end == first)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        value = ReachesOne(std::string_view(first, std::size_t(end - first))) ? HUGE_VALF : 0.0f;
    return NumberRead<float>{sign == 1 && text[0] == '-' ? -value : value, std::size_t(end - text.data())};
}

int LeadingInteger(std::string_view text)
{
    const auto read = ReadInteger(SkipCSpace(text));
    return read ? read->value : 0;
}

std::optional<float> LeadingFloat(std::string_view text)
{
    const auto read = ReadFloat(SkipCSpace(text));
    if (!read || std::isnan(read->value))
        return std::nullopt;
    return read->value;
}

bool ParseClockCell(std::string_view text, int& hour, int& minute)
{
    const std::string_view hourText = SkipCSpace(text);
    const auto h = ReadInteger(hourText);
    if (!h || hourText.substr(h->length, 1) != ":")
        return false;
    const auto m = ReadInteger(SkipCSpace(hourText.substr(h->length + 1)));
    if (!m)
        return false;
    hour = h->value;
    minute = m->value;
    return true;
}

std::optional<int> StrictInteger(std::string_view text)
{
    if (!OnlyDigits(text.substr(SignLength(text)), 9))
        return std::nullopt;
    return ReadInteger(text)->value;
}

bool IsStrictDecimal(std::string_view text)
{
    // A digit or the point after the sign: no "inf", "nan" or second sign.
    const std::string_view number = text.substr(SignLength(text));
    if (number.empty() || !(IsDigit(number[0]) || number[0] == '.'))
        return false;
    const auto read = ReadFloat(text);
    return read && read->length == text.size();
}

std::optional<ClockTime> StrictClockTime(std::string_view text)
{
    const std::size_t colon = std::min(text.find(':'), text.size());
    const std::string_view hour = text.substr(0, colon);
    const std::string_view minute = text.substr(std::min(colon + 1, text.size()));
    if (colon == text.size() || !OnlyDigits(hour, 2) || !OnlyDigits(minute, 2))
        return std::nullopt;
    return ClockTime{ReadInteger(hour)->value, ReadInteger(minute)->value};
}

bool IsCalendarDate(const TableDate& date)
{
    return date.year >= 1 && date.month >= 1 && date.month <= 12 && date.day >= 1
           && date.day <= CTwilightCalc::DaysInMonth(std::uint8_t(date.month), std::uint32_t(date.year));
}

bool IsClockTime(ClockTime t)
{
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59;
}

std::string FormatDate(int year, int month, int day)
{
    char text[40];
    char* end = WritePadded(text, year, 4);
    *end++ = '-';
    end = WritePadded(end, month, 2);
    *end++ = '-';
    end = WritePadded(end, day, 2);
    return std::string(text, end);
}

std::string FormatDate(const TableDate& date)
{
    return FormatDate(date.year, date.month, date.day);
}

std::string FormatTime(ClockTime t)
{
    char text[28];
    char* end = WritePadded(text, t.hour, 2);
    *end++ = ':';
    end = WritePadded(end, t.minute, 2);
    return std::string(text, end);
}

double TypedDegrees(std::string_view text, int wholeDegrees)
{
    std::string_view rest = SkipCSpace(text);
    if (rest.empty())
        return wholeDegrees;
    if (rest.front() == '+')
        rest.remove_prefix(1);
    double value = 0.0;
    const auto [next, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::fixed);
    if (error != std::errc() || !std::isfinite(value) || std::trunc(value) != double(wholeDegrees))
        return wholeDegrees;
    return value;
}

std::string FormatThreeDecimals(double v)
{
    // The longest double in fixed notation has 309 digits before the point.
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3);
    if (ec != std::errc())
        return "0.000";
    return std::string(text, end);
}
