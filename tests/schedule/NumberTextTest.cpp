// The number and clock texts against the C library they stand in for (atoi,
// strtof, scanf "%d:%d" and printf in the "C" locale) over many texts.

#include "schedule/FieldRules.h"
#include "schedule/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Texts made of the characters the readers treat specially, with numbers of
// at most nine digits (beyond them the C functions' results are not defined).
std::vector<std::string> MixedTexts(int count)
{
    const std::string pieces[] = {" ", "\t", "+", "-", "0", "7", "42", "123456789", ".", "5", "e", "E3", ":", "x",
                                  ",", "inf", "nan", "e-2"};
    std::mt19937 random(20090621);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        const int length = int(random() % 6);
        for (int j = 0; j < length; ++j)
            text += pieces[random() % std::size(pieces)];
        texts.push_back(text);
    }
    return texts;
}

// Digits in a row anywhere in the text; the oracles hold for at most nine.
bool HasLongNumber(const std::string& text)
{
    int run = 0;
    for (char c : text) {
        run = (c >= '0' && c <= '9') ? run + 1 : 0;
        if (run > 9)
            return true;
    }
    return false;
}

TEST(NumberText, LenientReadersAgreeWithTheCLibrary)
{
    for (const std::string& text : MixedTexts(20000)) {
        if (HasLongNumber(text))
            continue;
        ASSERT_EQ(LeadingInteger(text), std::atoi(text.c_str())) << '"' << text << '"';

        // strtof reads hexadecimal numbers too, which the fields never did.
        if (text.find('x') == std::string::npos) {
            char* end = nullptr;
            const float expected = std::strtof(text.c_str(), &end);
            const bool readOk = end != text.c_str() && !std::isnan(expected);
            const std::optional<float> leading = LeadingFloat(text);
            ASSERT_EQ(leading.has_value(), readOk) << '"' << text << '"';
            if (leading) {
                ASSERT_EQ(*leading, expected) << '"' << text << '"';
            }
        }

        int hour = 0;
        int minute = 0;
        int expectedHour = 0;
        int expectedMinute = 0;
        const bool expectedOk = std::sscanf(text.c_str(), "%d:%d", &expectedHour, &expectedMinute) == 2;
        ASSERT_EQ(ParseClockCell(text, hour, minute), expectedOk) << '"' << text << '"';
        if (expectedOk) {
            ASSERT_EQ(std::pair(hour, minute), std::pair(expectedHour, expectedMinute)) << '"' << text << '"';
        }
    }
}

TEST(NumberText, WholeNumbersBeyondTheIntRangeAreHeldAtItsEnds)
{
    EXPECT_EQ(ReadInteger("99999999999")->value, INT_MAX);
    EXPECT_EQ(ReadInteger("-2147483648")->value, INT_MIN);
    EXPECT_EQ(ReadInteger("-2147483649x")->value, INT_MIN);
    EXPECT_EQ(ReadInteger("-2147483649x")->length, 11u);
    EXPECT_FALSE(ReadInteger(" 5"));  // no white space at this level
}

TEST(NumberText, FloatsBeyondTheFloatRangeAreInfinityOrZero)
{
    EXPECT_EQ(LeadingFloat("1e39"), HUGE_VALF);
    EXPECT_EQ(LeadingFloat("-1e39"), -HUGE_VALF);
    EXPECT_EQ(LeadingFloat("1e-60"), 0.0f);
    EXPECT_EQ(LeadingFloat(std::string(50, '9')), HUGE_VALF);
    EXPECT_EQ(LeadingFloat("0.0000000000000000000000000000000000000000000000000001e5"), 0.0f);
}

// A long run of zeros after the point without an exponent was taken for a
// number too large for a float, so the field refused 0.000...01 as out of range.
TEST(NumberText, TinyNumberWithoutExponentReadsAsZero)
{
    const std::string tiny = "0." + std::string(60, '0') + "1";
    EXPECT_EQ(LeadingFloat(tiny), 0.0f);
    const FieldCheck check = CheckField(InputField::Longitude, tiny);
    EXPECT_FALSE(check.refused);
    EXPECT_EQ(check.text, "0.000");
}

struct StrictCase
{
    const char* text;
    std::optional<int> integer;
    bool decimal;
    std::optional<ClockTime> clock;
};

TEST(NumberText, StrictReadersTakeTheWholeTextOrNothing)
{
    using T = ClockTime;
    const StrictCase cases[] = {
        {"2009", 2009, true, std::nullopt},
        {"+5", 5, true, std::nullopt},
        {"-60", -60, true, std::nullopt},
        {"999999999", 999999999, true, std::nullopt},
        {"0000000001", std::nullopt, true, std::nullopt},  // ten digits
        {"", std::nullopt, false, std::nullopt},
        {" 5", std::nullopt, false, std::nullopt},
        {"5 ", std::nullopt, false, std::nullopt},
        {"+-1", std::nullopt, false, std::nullopt},
        {"13.750", std::nullopt, true, std::nullopt},
        {".5", std::nullopt, true, std::nullopt},
        {"-5.", std::nullopt, true, std::nullopt},
        {"1e2", std::nullopt, true, std::nullopt},
        {"1.5E-3", std::nullopt, true, std::nullopt},
        {"1e999", std::nullopt, true, std::nullopt},  // a number, though too large for the fields
        {"1e", std::nullopt, false, std::nullopt},
        {".", std::nullopt, false, std::nullopt},
        {"6,5", std::nullopt, false, std::nullopt},
        {"inf", std::nullopt, false, std::nullopt},
        {"nan", std::nullopt, false, std::nullopt},
        {"0x10", std::nullopt, false, std::nullopt},
        {"06:30", std::nullopt, false, T{6, 30}},
        {"6:3", std::nullopt, false, T{6, 3}},
        {"24:60", std::nullopt, false, T{24, 60}},  // the ranges are the caller's
        {"006:30", std::nullopt, false, std::nullopt},
        {":30", std::nullopt, false, std::nullopt},
        {"6:", std::nullopt, false, std::nullopt},
        {"6:3x", std::nullopt, false, std::nullopt},
        {"-1:30", std::nullopt, false, std::nullopt},
        {"1:2:3", std::nullopt, false, std::nullopt},
        {"2359", 2359, true, std::nullopt},
    };
    for (const StrictCase& c : cases) {
        EXPECT_EQ(StrictInteger(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(IsStrictDecimal(c.text), c.decimal) << '"' << c.text << '"';
        EXPECT_EQ(StrictClockTime(c.text), c.clock) << '"' << c.text << '"';
    }
}

TEST(NumberText, WritersAgreeWithPrintf)
{
    std::mt19937 random(1900);
    std::vector<int> values{0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, -1, -10, -100, INT_MAX, INT_MIN};
    for (int i = 0; i < 2000; ++i)
        values.push_back(int(random()));
    char expected[64];
    for (std::size_t i = 0; i + 2 < values.size(); ++i) {
        const int a = values[i];
        const int b = values[i + 1];
        const int c = values[i + 2];
        std::snprintf(expected, sizeof expected, "%4.4d-%2.2d-%2.2d", a, b, c);
        ASSERT_EQ(FormatDate(a, b, c), expected);
        std::snprintf(expected, sizeof expected, "%2.2d:%2.2d", a, b);
        ASSERT_EQ(FormatTime({a, b}), expected);
    }
    for (const double v : {0.0, -0.0, 0.0005, 0.0015, 12.3456, -10.25, 180.0, -90.0, 1e20, -1e-7}) {
        std::snprintf(expected, sizeof expected, "%.3f", v);
        EXPECT_EQ(FormatThreeDecimals(v), expected) << v;
    }
}

// A German process locale writes and reads the comma; these texts keep the point.
TEST(NumberText, TextsIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    const std::optional<float> read = LeadingFloat("51.5");
    const bool strict = IsStrictDecimal("51.5");
    const std::string written = FormatThreeDecimals(51.5);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(read, 51.5f);
    EXPECT_TRUE(strict);
    EXPECT_EQ(written, "51.500");
}

} // namespace
