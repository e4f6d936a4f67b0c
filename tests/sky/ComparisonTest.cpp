/*
 * Tests CompareWithTrueTwilight, which takes a SkyInput built by SkyInputOf from a table's
 * ScheduleInput plus the typed decimal place. It returns a Comparison whose rows pair each day's
 * table times with the true twilight in seconds and the signed difference (true minus table) in
 * tenths of a minute, with a morning and an evening summary. The same Comparison is rendered by
 * ComparisonJson, ComparisonCsv and ComparisonText. The tests pin each shape, the German wording,
 * days with no true time, and independence from the process locale. The sky:: helpers
 * TenthsOfMinute, FormatTenths, FormatClockSeconds and DayShift, and JsonString, are checked on
 * their edge cases.
 */
#include "schedule/Formats.h"
#include "schedule/NumberText.h"
#include "sky/Comparison.h"
#include "sky/TextFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <clocale>
#include <string>

namespace {

// Builds a one-day input with summer time on. The place is in whole degrees because ScheduleInput
// holds ints; any decimal place is passed to SkyInputOf separately.
ScheduleInput DayInput(int year, int month, int day, int longitude, int latitude, int zone)
{
    ScheduleInput in;
    in.period = Period::Day;
    in.year = year;
    in.month = month;
    in.day = day;
    in.longitude = longitude;
    in.latitude = latitude;
    in.timeZone = zone;
    in.summerTime = true;
    return in;
}

// Midsummer at 6.950 E, 51.500 N: the table computes at 6 E, 51 N (04:34 and
// 22:40); PyEphem puts the true twilight at 04:27:02.8 and 22:40:56.9. Both
// differences round half away from zero: -417 s is -7.0 min, 57 s is +1.0.
Comparison MidsummerAt51N()
{
    // The decimal 6.950 and 51.500 go beside the table's 6 and 51. The true sun is computed at the
    // decimal place, while the table keeps the truncated degrees.
    return CompareWithTrueTwilight(SkyInputOf(DayInput(2009, 6, 21, 6, 51, 1), 6.950, 51.500));
}

TEST(Comparison, DayRowHasTableTextsTrueTimesAndSignedDifferences)
{
    const Comparison c = MidsummerAt51N();
    ASSERT_EQ(c.rows.size(), 1u);
    const ComparisonRow& r = c.rows[0];
    EXPECT_EQ(FormatDate(r.date), "2009-06-21");
    EXPECT_EQ(FormatTime(r.morning), "04:34");
    EXPECT_EQ(FormatTime(r.evening), "22:40");
    ASSERT_TRUE(r.trueMorningSeconds && r.trueEveningSeconds);
    // The true times are shown rounded to whole seconds: 04:27:02.8 becomes 04:27:03 and
    // 22:40:56.9 becomes 22:40:57.
    EXPECT_EQ(sky::FormatClockSeconds(*r.trueMorningSeconds), "04:27:03");
    EXPECT_EQ(sky::FormatClockSeconds(*r.trueEveningSeconds), "22:40:57");
    EXPECT_EQ(r.morningDifferenceTenths, -70);
    EXPECT_EQ(r.eveningDifferenceTenths, 10);
    // With a single day, the day count is 1 and the mean and largest are that day's own
    // difference.
    EXPECT_EQ(c.morning.days, 1);
    EXPECT_EQ(c.morning.meanTenths, -70);
    EXPECT_EQ(c.evening.largestTenths, 10);
}

TEST(Comparison, JsonHasExactlyTheDocumentedShape)
{
    const nlohmann::json j = nlohmann::json::parse(ComparisonJson(MidsummerAt51N()));
    // Exactly two top-level keys, rows and summary, so any extra key fails here.
    ASSERT_EQ(j.size(), 2u);
    const nlohmann::json& row = j.at("rows").at(0);
    // Table and true times are strings, while differences are JSON numbers in minutes with one
    // decimal.
    EXPECT_EQ(row, nlohmann::json::parse(R"({"date": "2009-06-21", "morning": "04:34", "trueMorning": "04:27:03",
        "morningDifference": -7.0, "evening": "22:40", "trueEvening": "22:40:57", "eveningDifference": 1.0})"));
    EXPECT_EQ(j.at("summary"), nlohmann::json::parse(R"({
        "morning": {"days": 1, "smallest": -7.0, "largest": -7.0, "mean": -7.0},
        "evening": {"days": 1, "smallest": 1.0, "largest": 1.0, "mean": 1.0}})"));
}

TEST(Comparison, CsvIsAHeadingAndOneCrLfLinePerDay)
{
    // The CSV has no quoting, and every line ends in CRLF, the last one included.
    EXPECT_EQ(ComparisonCsv(MidsummerAt51N()),
              "date,morning,trueMorning,morningDifference,evening,trueEvening,eveningDifference\r\n"
              "2009-06-21,04:34,04:27:03,-7.0,22:40,22:40:57,1.0\r\n");
}

TEST(Comparison, TextShowsPlaceRowAndSummaryInGerman)
{
    const std::string text = ComparisonText(MidsummerAt51N());
    // The text names both the typed place, with three decimals, and the whole degrees the table
    // actually uses.
    EXPECT_NE(text.find("Ort: Länge 6.950°, Breite 51.500°, Zeitzone 1, Sommerzeit ein; die Tabelle rechnet mit "
                        "Länge 6°, Breite 51°."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("wahre Zeit minus Tabelle"), std::string::npos);
    EXPECT_NE(text.find("2009-06-21  04:34"), std::string::npos) << text;
    EXPECT_NE(text.find("04:27:03"), std::string::npos);
    EXPECT_NE(text.find("Morgen: kleinste -7.0, größte -7.0, Mittel -7.0 (1 Tag)"), std::string::npos) << text;
}

// A white night far north: the true evening of 20 May 2009 at 63.5 N 25.5 E
// ends after midnight (PyEphem: 00:35:14.7 the next day), while the table
// holds 23:59. The row shows the next day's clock time and the difference
// runs across midnight; after the nights end there is no true time at all.
TEST(Comparison, TrueEveningAfterMidnightCountsAcrossIt)
{
    // DayInput sets day 1; switching the period to Month makes the input cover all of May 2009, so
    // there are 31 rows.
    ScheduleInput in = DayInput(2009, 5, 1, 25, 63, 2);
    in.period = Period::Month;
    const Comparison c = CompareWithTrueTwilight(SkyInputOf(in, 25.5, 63.5));
    ASSERT_EQ(c.rows.size(), 31u);
    // Rows start on the 1st, so index 19 is 20 May.
    const ComparisonRow& may20 = c.rows[19];
    EXPECT_EQ(FormatTime(may20.evening), "23:59");
    ASSERT_TRUE(may20.trueEveningSeconds);
    EXPECT_EQ(sky::FormatClockSeconds(*may20.trueEveningSeconds), "00:35:15");
    // The difference runs across midnight: 23:59:00 to 00:35:15 the next day is 2175 s, or 36.25
    // min, which rounds away from zero to 363 tenths.
    EXPECT_EQ(may20.eveningDifferenceTenths, 363);
    EXPECT_NE(ComparisonText(c).find("00:35:15 (Folgetag)"), std::string::npos);

    const ComparisonRow& may31 = c.rows[30];
    // After the white nights end there is no true time, so both true times and the difference are
    // empty optionals.
    EXPECT_FALSE(may31.trueMorningSeconds || may31.trueEveningSeconds || may31.morningDifferenceTenths);
    const nlohmann::json last = nlohmann::json::parse(ComparisonJson(c)).at("rows").at(30);
    // A missing value is written as JSON null, and the key stays present.
    EXPECT_TRUE(last.at("trueEvening").is_null() && last.at("eveningDifference").is_null());
    const std::string csv = ComparisonCsv(c);
    const std::string lastLine = csv.substr(csv.rfind("2009-05-31,"));
    // In the CSV, missing values are empty fields, while the table's own texts still appear.
    EXPECT_EQ(lastLine, "2009-05-31," + FormatTime(may31.morning) + ",,,23:59,,\r\n");
    // The evening summary counts only days that have a true evening. 1 to 21 May is 21 days, and
    // 21 + 10 = 31.
    EXPECT_EQ(c.evening.days + 10, 31) << "the true evening ends on 21 May";
}

// The device columns are the table's texts, whatever the offsets and limits;
// the summary agrees with the rows it sums up.
struct TableCase
{
    // Used as the generated test name and by PrintTo.
    const char* name;
    ScheduleInput input;
    // Typed decimal place passed to SkyInputOf beside the integer degrees inside input.
    double longitude, latitude;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// Sets the period and the summer-time switch on top of a DayInput that starts on day 1 of the
// month.
ScheduleInput WithPeriod(Period period, int year, int month, int longitude, int latitude, int zone, bool summer)
{
    ScheduleInput in = DayInput(year, month, 1, longitude, latitude, zone);
    in.period = period;
    in.summerTime = summer;
    return in;
}

ScheduleInput WithShiftsAndLimits()
{
    ScheduleInput in = WithPeriod(Period::Year, 2012, 1, 13, 52, 1, true);
    in.morningOffsetMinutes = -15;
    in.notBefore = {6, 30};
    in.eveningOffsetMinutes = 10;
    in.notAfter = {21, 0};
    return in;
}

// The cases cover the start-up place, a leap year with both offsets and both limits, the southern
// hemisphere with a negative zone and no summer time, the far north, and a single day at 0, 0 in
// zone 0 in 1900.
const TableCase kTables[] = {
    {"StartUpYear", WithPeriod(Period::Year, 2009, 1, 6, 51, 1, true), 6.0, 51.0},
    {"ShiftsAndLimits", WithShiftsAndLimits(), 13.4, 52.5},
    {"SouthernMonth", WithPeriod(Period::Month, 2024, 12, -150, -45, -10, false), -150.25, -45.75},
    {"FarNorthYear", WithPeriod(Period::Year, 2016, 1, 25, 64, 2, true), 25.7, 64.9},
    {"OneDay", DayInput(1900, 3, 1, 0, 0, 0), 0.0, 0.0},
};
class ComparisonTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ComparisonTable, DeviceColumnsAreTheTableTexts)
{
    const TableCase& tc = GetParam();
    CTwilightCalc calc;
    // The table is built on its own with a fresh calculator, so the comparison's device columns
    // are checked against an independent run.
    const std::vector<ScheduleRow> table = BuildRows(tc.input, calc);
    const Comparison c = CompareWithTrueTwilight(SkyInputOf(tc.input, tc.longitude, tc.latitude));
    ASSERT_EQ(c.rows.size(), table.size());
    int morningDays = 0;
    // The sentinels lie far outside any difference, so the first counted day sets both of them.
    int smallest = 1 << 30;
    int largest = -(1 << 30);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(FormatDate(c.rows[i].date), FormatDate(table[i].date));
        EXPECT_EQ(FormatTime(c.rows[i].morning), FormatTime(table[i].morning)) << FormatDate(table[i].date);
        EXPECT_EQ(FormatTime(c.rows[i].evening), FormatTime(table[i].evening)) << FormatDate(table[i].date);
        // Only days that have a morning difference count, which is what the summary's days must
        // equal.
        if (c.rows[i].morningDifferenceTenths) {
            ++morningDays;
            smallest = std::min(smallest, *c.rows[i].morningDifferenceTenths);
            largest = std::max(largest, *c.rows[i].morningDifferenceTenths);
        }
    }
    EXPECT_EQ(c.morning.days, morningDays);
    if (morningDays > 0) {
        EXPECT_EQ(c.morning.smallestTenths, smallest);
        EXPECT_EQ(c.morning.largestTenths, largest);
        // The mean is only bounded by the smallest and largest, because the test leaves its exact
        // rounding to CompareWithTrueTwilight.
        EXPECT_TRUE(c.morning.meanTenths >= smallest && c.morning.meanTenths <= largest);
    }
    // Every rendering has one line per day (plus the CSV heading).
    const std::string csv = ComparisonCsv(c);
    // Counting '\n' counts the CRLF lines: one heading plus one line per day.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), std::ptrdiff_t(table.size() + 1));
    EXPECT_EQ(nlohmann::json::parse(ComparisonJson(c)).at("rows").size(), table.size());
}
INSTANTIATE_TEST_SUITE_P(Sky, ComparisonTable, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Comparison, EmptyPeriodGivesNoRowsAndAnEmptySummary)
{
    ScheduleInput in;
    in.period = Period::None;
    // A default ScheduleInput set to Period::None gives a period with no days.
    const Comparison c = CompareWithTrueTwilight(SkyInputOf(in));
    EXPECT_TRUE(c.rows.empty());
    const nlohmann::json j = nlohmann::json::parse(ComparisonJson(c));
    EXPECT_TRUE(j.at("rows").empty());
    // An empty summary keeps all four keys; days is 0 and the values with no days behind them are
    // null.
    EXPECT_EQ(j.at("summary").at("evening"),
              nlohmann::json::parse(R"({"days": 0, "smallest": null, "largest": null, "mean": null})"));
    EXPECT_NE(ComparisonText(c).find("keine Tage mit beiden Zeiten"), std::string::npos);
}

struct TenthsCase
{
    int seconds;
    int tenths;
    const char* text;
};

TEST(TextFormat, TenthsRoundHalfAwayFromZero)
{
    // Tenths of a minute, rounded half away from zero. 2 s is 0.033 min, so 0.0. 3 s is 0.05 min,
    // so 0.1. 29 s is 0.483 min, so 0.5. 57 s is 0.95 min, so 1.0. A rounded zero prints "0.0",
    // never "-0.0".
    const TenthsCase cases[] = {{0, 0, "0.0"},     {2, 0, "0.0"},      {3, 1, "0.1"},   {-3, -1, "-0.1"},
                                {-2, 0, "0.0"},    {29, 5, "0.5"},     {57, 10, "1.0"}, {-417, -70, "-7.0"},
                                {2175, 363, "36.3"}, {-3600, -600, "-60.0"}};
    for (const TenthsCase& c : cases) {
        EXPECT_EQ(sky::TenthsOfMinute(c.seconds), c.tenths) << c.seconds;
        EXPECT_EQ(sky::FormatTenths(sky::TenthsOfMinute(c.seconds)), c.text) << c.seconds;
    }
    // With the sign flag, only positive values get a '+'; zero stays unsigned.
    EXPECT_EQ(sky::FormatTenths(363, true), "+36.3");
    EXPECT_EQ(sky::FormatTenths(0, true), "0.0");
}

TEST(TextFormat, ClockSecondsWrapIntoTheirOwnDay)
{
    EXPECT_EQ(sky::FormatClockSeconds(0), "00:00:00");
    EXPECT_EQ(sky::FormatClockSeconds(86399), "23:59:59");
    // Seconds outside 0..86399 wrap into the clock day: 86430 is 30 s after the next midnight, and
    // -30 is 23:59:30 of the day before.
    EXPECT_EQ(sky::FormatClockSeconds(86430), "00:00:30");
    EXPECT_EQ(sky::FormatClockSeconds(-30), "23:59:30");
    // DayShift floors the division by 86400: -1 to -86400 s lie in the day before, -86401 two days
    // back, and 86400 in the next day.
    EXPECT_EQ(sky::DayShift(-30), -1);
    EXPECT_EQ(sky::DayShift(-86400), -1);
    EXPECT_EQ(sky::DayShift(-86401), -2);
    EXPECT_EQ(sky::DayShift(86400), 1);
    EXPECT_EQ(sky::DayShift(86399), 0);
}

TEST(TextFormat, JsonStringsRoundTripThroughAParser)
{
    // Mixes multi-byte UTF-8 quotes, quote marks, a backslash, tab, newline and a control
    // character; the parser must read back the identical bytes.
    const std::string text = "„Nicht vor“ \"06:30\" \\ tab\tline\nbell\x07";
    EXPECT_EQ(nlohmann::json::parse(JsonString(text)).get<std::string>(), text);
}

// A German process locale (the desktop program sets the user's) uses the
// comma for decimals; every rendering keeps the point.
TEST(Comparison, RenderingsIgnoreTheProcessLocale)
{
    const Comparison c = MidsummerAt51N();
    const std::string text = ComparisonText(c) + ComparisonJson(c) + ComparisonCsv(c);
    // setlocale with a null name only queries. The result is copied because the next call may
    // overwrite the buffer it points to.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    const std::string german = ComparisonText(c) + ComparisonJson(c) + ComparisonCsv(c);
    // Taken while the German locale is active, then checked after the restore.
    const std::string fixed = FormatThreeDecimals(-150.25);
    // Restored before any check, so a failure cannot leave the German locale set for later tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(german, text);
    EXPECT_EQ(fixed, "-150.250");
}

} // namespace
