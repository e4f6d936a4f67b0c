/*
 * Reads and writes decimal numbers with a point as separator, whatever the C locale. The C-library
 * way first measures the number by from_chars's grammar. It converts only that prefix, with the
 * point swapped for the locale's separator, and keeps errno as it was. The C++-library way calls
 * from_chars and to_chars directly. Writing through snprintf swaps the locale's separator back to
 * a point. The unqualified functions take the C++ way when the library has floating-point
 * to_chars, and the c_library ones always take the C way.
 */
#include "schedule/DecimalChars.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether the text starts with `word` (lower case), ignoring the case of ASCII letters.
bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (LowerAscii(text[i]) != word[i])
            return false;
    }
    return true;
}

// How many characters of the text make the number std::from_chars reads; 0 when none.
std::size_t NumberLength(std::string_view text, DecimalForm form)
{
    // A minus is counted but a plus is not, so "+1" finds no digit and gives 0.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::string_view word = text.substr(i);
    if (StartsWithWord(word, "inf"))
        return i + (StartsWithWord(word, "infinity") ? 8 : 3);
    if (StartsWithWord(word, "nan")) {
        std::size_t end = 3;
        // The parenthesised part counts only when closed: "nan(x" reads 3 characters, "nan(x1)"
        // reads 7.
        if (end < word.size() && word[end] == '(') {
            std::size_t close = end + 1;
            while (close < word.size()
                   && (IsDigit(word[close]) || (LowerAscii(word[close]) >= 'a' && LowerAscii(word[close]) <= 'z')
                       || word[close] == '_'))
                ++close;
            if (close < word.size() && word[close] == ')')
                end = close + 1;
        }
        return i + end;
    }
    // Digits on both sides of the point count together, so "5." and ".5" are numbers but "." alone
    // gives 0.
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    // An exponent counts only with at least one digit: "1e+" reads just "1".
    if (form == DecimalForm::General && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && IsDigit(text[exponent])) {
            while (exponent < text.size() && IsDigit(text[exponent]))
                ++exponent;
            i = exponent;
        }
    }
    return i;
}

// The number's text with the point replaced by the process locale's separator,
// as strtod and strtof expect it.
std::string InLocaleForm(std::string_view number)
{
    const char* separator = std::localeconv()->decimal_point;
    std::string text;
    for (const char c : number) {
        if (c == '.')
            text += separator && *separator ? separator : ".";
        else
            text += c;
    }
    return text;
}

template <class Number, class Convert>
std::optional<DecimalRead<Number>> ReadThroughCLibrary(std::string_view text, DecimalForm form, Convert convert)
{
    const std::size_t length = NumberLength(text, form);
    if (length == 0)
        return std::nullopt;
    // Only the measured prefix is converted, so strtod reads nothing beyond from_chars's grammar.
    // For "0x10" the length is 1, and the value is 0 rather than a hexadecimal 16.
    const std::string number = InLocaleForm(text.substr(0, length));
    const int savedErrno = errno;
    // Cleared so that an ERANGE seen afterwards comes from this conversion only.
    errno = 0;
    const Number value = convert(number.c_str());
    // Like from_chars, a subnormal result is a value, not a range error.
    const bool outOfRange = errno == ERANGE && (std::isinf(value) || value == Number(0));
    errno = savedErrno;
    return DecimalRead<Number>{value, length, outOfRange};
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
constexpr bool kCppLibraryHasFloatChars = true;

template <class Number>
std::optional<DecimalRead<Number>> ReadThroughCppLibrary(std::string_view text, DecimalForm form)
{
    Number value{};
    // The fixed form makes from_chars stop before an exponent: "2e3" reads "2".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           form == DecimalForm::Fixed ? std::chars_format::fixed
                                                                      : std::chars_format::general);
    // Only invalid_argument means no number; an out-of-range number still reports the length read.
    if (ec == std::errc::invalid_argument)
        return std::nullopt;
    return DecimalRead<Number>{value, std::size_t(end - text.data()), ec == std::errc::result_out_of_range};
}
#else
constexpr bool kCppLibraryHasFloatChars = false;
#endif

} // namespace

namespace c_library {

std::optional<DecimalRead<float>> ReadDecimalFloat(std::string_view text, DecimalForm form)
{
    return ReadThroughCLibrary<float>(text, form, [](const char* number) { return std::strtof(number, nullptr); });
}

std::optional<DecimalRead<double>> ReadDecimalDouble(std::string_view text, DecimalForm form)
{
    return ReadThroughCLibrary<double>(text, form, [](const char* number) { return std::strtod(number, nullptr); });
}

std::string WriteThreeDecimals(double v)
{
    // The longest double in fixed notation has 309 digits before the point.
    char text[400];
    // snprintf writes the locale's separator, and a result that does not fit falls back to
    // "0.000".
    const int length = std::snprintf(text, sizeof text, "%.3f", v);
    if (length < 0 || std::size_t(length) >= sizeof text)
        return "0.000";
    const std::string_view written(text, std::size_t(length));
    const char* localeSeparator = std::localeconv()->decimal_point;
    const std::string_view separator = localeSeparator && *localeSeparator ? localeSeparator : ".";
    // Only the first separator is replaced; text with none, as for inf or nan, is returned as
    // written.
    const std::size_t at = written.find(separator);
    if (at == std::string_view::npos)
        return std::string(written);
    // In a locale with ',' as separator, "3,142" becomes "3.142"; a separator of several bytes is
    // skipped whole.
    return std::string(written.substr(0, at)) + '.' + std::string(written.substr(at + separator.size()));
}

} // namespace c_library

bool DecimalCharsFromCppLibrary()
{
    return kCppLibraryHasFloatChars;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::optional<DecimalRead<float>> ReadDecimalFloat(std::string_view text, DecimalForm form)
{
    return ReadThroughCppLibrary<float>(text, form);
}

std::optional<DecimalRead<double>> ReadDecimalDouble(std::string_view text, DecimalForm form)
{
    return ReadThroughCppLibrary<double>(text, form);
}

std::string WriteThreeDecimals(double v)
{
    // The longest double in fixed notation has 309 digits before the point.
    char text[400];
    // to_chars rounds to three decimals without consulting the locale; a buffer too small gives
    // "0.000".
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3);
    if (ec != std::errc())
        return "0.000";
    return std::string(text, end);
}

#else

std::optional<DecimalRead<float>> ReadDecimalFloat(std::string_view text, DecimalForm form)
{
    // Without the C++ library's floating-point chars, the C library does the work.
    return c_library::ReadDecimalFloat(text, form);
}

std::optional<DecimalRead<double>> ReadDecimalDouble(std::string_view text, DecimalForm form)
{
    return c_library::ReadDecimalDouble(text, form);
}

std::string WriteThreeDecimals(double v)
{
    return c_library::WriteThreeDecimals(v);
}

#endif
