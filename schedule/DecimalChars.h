#pragma once
// Decimal numbers read and written with the point as separator, whatever the
// process locale. Where the C++ library has the floating-point std::from_chars
// and std::to_chars (GCC's, on Linux and Windows), they do the work; where it
// lacks them (the libc++ of the browser build), the C library's strtof, strtod
// and snprintf do it on a copy of the number whose point is swapped for the
// locale's separator. Both ways give the same value, the same length read and
// the same text; the C library's way is always built so that tests compare them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class DecimalForm
{
    General,  // digits with an optional point and exponent
    Fixed,    // digits with an optional point, no exponent
};

template <class Number>
struct DecimalRead
{
    Number value;
    std::size_t length;  // characters read
    bool outOfRange;     // beyond the type's range: huge, or tiny rounding to zero; value unspecified
};

// The number right at the start of the text, read as std::from_chars reads it:
// an optional minus (no plus, no white space), then [digits][.digits] with at
// least one digit and, in the general form, an exponent (e or E, optional sign,
// digits), or "inf", "infinity", "nan", "nan(...)" in any case. nullopt when
// no number starts the text.
std::optional<DecimalRead<float>> ReadDecimalFloat(std::string_view text, DecimalForm form);
std::optional<DecimalRead<double>> ReadDecimalDouble(std::string_view text, DecimalForm form);

// v with three decimals, as printf "%.3f" writes it in the "C" locale.
std::string WriteThreeDecimals(double v);

// The same three through the C library, on every build.
namespace c_library {
std::optional<DecimalRead<float>> ReadDecimalFloat(std::string_view text, DecimalForm form);
std::optional<DecimalRead<double>> ReadDecimalDouble(std::string_view text, DecimalForm form);
std::string WriteThreeDecimals(double v);
} // namespace c_library

// Whether the C++ library's from_chars and to_chars do the work on this build.
bool DecimalCharsFromCppLibrary();
