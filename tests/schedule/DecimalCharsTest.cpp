// The C library's way of reading and writing decimal numbers, which the browser
// build uses, against the C++ library's from_chars and to_chars over many texts
// and values, in the "C" and in a German process locale.

#include "schedule/DecimalChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Texts built from the pieces the grammar cares about, long digit runs and
// numbers beyond the float and double ranges included.
std::vector<std::string> NumberTexts(int count)
{
    const std::string pieces[] = {"-", "+", "0", "7", "42", "123456789", "98765432109876543210", ".", "5", "e", "E",
                                  "e-", "e+", "E3", "e-45", "e-46", "e38", "e39", "e308", "e309", "e-324", "e-400",
                                  "inf", "INFINITY", "Infin", "nan", "NaN(", "ab_1", ")", "0x", "1p3", " ", ",",
                                  "x", "3.4028235", "1.17549435"};
    std::mt19937 random(20090621);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        const int length = 1 + int(random() % 7);
        for (int j = 0; j < length; ++j)
            text += pieces[random() % std::size(pieces)];
        texts.push_back(text);
    }
    return texts;
}

std::uint32_t Bits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

template <class Number>
void ExpectSameRead(const std::optional<DecimalRead<Number>>& cpp, const std::optional<DecimalRead<Number>>& c,
                    const std::string& text)
{
    ASSERT_EQ(cpp.has_value(), c.has_value()) << '"' << text << '"';
    if (!cpp)
        return;
    EXPECT_EQ(cpp->length, c->length) << '"' << text << '"';
    EXPECT_EQ(cpp->outOfRange, c->outOfRange) << '"' << text << '"';
    if (cpp->outOfRange)
        return;
    if (std::isnan(cpp->value)) {
        EXPECT_TRUE(std::isnan(c->value)) << '"' << text << '"';
        EXPECT_EQ(std::signbit(cpp->value), std::signbit(c->value)) << '"' << text << '"';
    } else {
        // Bit for bit: the same rounding and the same sign of zero.
        EXPECT_EQ(Bits(cpp->value), Bits(c->value)) << '"' << text << '"';
    }
}

// Doubles from every part of the range, and the field values around the
// roundings of the third decimal.
std::vector<double> Doubles(int count)
{
    std::mt19937_64 random(51006);
    std::vector<double> values{0.0, -0.0, 0.0005, 0.0015, -0.0025, 179.9995, 2.5e-4, 1e300, -1e-300, INFINITY,
                               -INFINITY, NAN};
    for (int i = 0; i < count; ++i) {
        const std::uint64_t bits = random();
        const double any = std::bit_cast<double>(bits);
        if (!std::isnan(any))
            values.push_back(any);
        // A field value: a float between -180 and 180 widened, as the fields write them.
        values.push_back(double(float((double(bits % 360000001) - 180000000.0) / 1e6)));
        values.push_back(double(bits % 2000001) / 1000.0 - 1000.0 + 0.0005);
    }
    return values;
}

void ExpectBothWaysAgree()
{
    for (const std::string& text : NumberTexts(20000)) {
        for (const DecimalForm form : {DecimalForm::General, DecimalForm::Fixed}) {
            ExpectSameRead(ReadDecimalFloat(text, form), c_library::ReadDecimalFloat(text, form), text);
            ExpectSameRead(ReadDecimalDouble(text, form), c_library::ReadDecimalDouble(text, form), text);
        }
    }
    for (const double v : Doubles(20000))
        EXPECT_EQ(WriteThreeDecimals(v), c_library::WriteThreeDecimals(v)) << v;
}

// Restores the process locale when the test ends.
class LocaleGuard
{
public:
    LocaleGuard()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_saved = current ? current : "C";
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST(DecimalChars, CLibraryReadsAndWritesAsTheCppLibraryInTheCLocale)
{
    if (!DecimalCharsFromCppLibrary())
        GTEST_SKIP() << "this C++ library has no floating-point from_chars to compare with";
    LocaleGuard guard;
    std::setlocale(LC_ALL, "C");
    ExpectBothWaysAgree();
}

TEST(DecimalChars, CLibraryKeepsThePointInAGermanLocale)
{
    if (!DecimalCharsFromCppLibrary())
        GTEST_SKIP() << "this C++ library has no floating-point from_chars to compare with";
    LocaleGuard guard;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    ExpectBothWaysAgree();
    // The comma ends the number; it is no separator here.
    const auto read = c_library::ReadDecimalFloat("51,5", DecimalForm::General);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->length, 2u);
    EXPECT_EQ(read->value, 51.0f);
    EXPECT_EQ(c_library::WriteThreeDecimals(-10.25), "-10.250");
}

// The readings a field needs, on any build: the grammar's edges.
TEST(DecimalChars, ReadsTheGrammarsEdges)
{
    struct Case
    {
        const char* text;
        DecimalForm form;
        std::size_t length;  // 0: no number
        float value;
        bool outOfRange;
    };
    const Case cases[] = {
        {"12abc", DecimalForm::General, 2, 12.0f, false},
        {".5", DecimalForm::General, 2, 0.5f, false},
        {"5.", DecimalForm::General, 2, 5.0f, false},
        {".", DecimalForm::General, 0, 0.0f, false},
        {"+5", DecimalForm::General, 0, 0.0f, false},
        {"1e", DecimalForm::General, 1, 1.0f, false},
        {"1e+2", DecimalForm::General, 4, 100.0f, false},
        {"1e2", DecimalForm::Fixed, 1, 1.0f, false},
        {"0x10", DecimalForm::General, 1, 0.0f, false},
        {"-Infinity!", DecimalForm::General, 9, -INFINITY, false},
        {"1e39", DecimalForm::General, 4, 0.0f, true},
        {"1e-50", DecimalForm::General, 5, 0.0f, true},
        {"1e-45", DecimalForm::General, 5, 1e-45f, false},
    };
    for (const Case& c : cases) {
        for (const auto& read : {ReadDecimalFloat(c.text, c.form), c_library::ReadDecimalFloat(c.text, c.form)}) {
            if (c.length == 0) {
                EXPECT_FALSE(read) << c.text;
                continue;
            }
            ASSERT_TRUE(read) << c.text;
            EXPECT_EQ(read->length, c.length) << c.text;
            EXPECT_EQ(read->outOfRange, c.outOfRange) << c.text;
            if (!c.outOfRange) {
                EXPECT_EQ(read->value, c.value) << c.text;
            }
        }
    }
    const auto nanRead = c_library::ReadDecimalDouble("nan(ab_1)x", DecimalForm::General);
    ASSERT_TRUE(nanRead);
    EXPECT_EQ(nanRead->length, 9u);
    EXPECT_EQ(c_library::ReadDecimalDouble("nan(ab", DecimalForm::General)->length, 3u);
}

} // namespace
