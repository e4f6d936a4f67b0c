/*
 * Checks BuildRows, which turns a ScheduleInput into one ScheduleRow per day of the chosen period
 * using a CTwilightCalc owned by the caller, along with the FormatDate, FormatTime and TextsOf
 * helpers that render its rows. Inputs come from StartUpInput, so each case runs at the start-up
 * place unless it overwrites fields. The tests cover period lengths and leap years, the times of
 * sample days, offsets followed by limits, and that BuildRows writes its place and summer-time
 * switch into the calculator it is handed, not into theTwilightCalc.
 */
#include "schedule/Schedule.h"

#include "tests/schedule/StartUpTables.h"

#include <gtest/gtest.h>

namespace {

// Linear search by the formatted date text. A date that is not in the rows, such as 29 February in
// a common year, gives nullptr rather than a failure. The pointer points into rows and is valid
// only while that vector lives.
const ScheduleRow* FindDate(const std::vector<ScheduleRow>& rows, const std::string& date)
{
    for (const ScheduleRow& row : rows) {
        if (FormatDate(row.date) == date)
            return &row;
    }
    return nullptr;
}

TEST(Schedule, YearHasOneRowPerDayInDateOrder)
{
    CTwilightCalc calc;
    const std::vector<ScheduleRow> rows2009 = BuildRows(StartUpInput(Period::Year, 2009), calc);
    ASSERT_EQ(rows2009.size(), 365u);
    EXPECT_EQ(FormatDate(rows2009.front().date), "2009-01-01");
    EXPECT_EQ(FormatDate(rows2009.back().date), "2009-12-31");
    EXPECT_EQ(FindDate(rows2009, "2009-02-29"), nullptr);
    // The "YYYY-MM-DD" texts are fixed-width and zero-padded, so comparing them as strings follows
    // date order. Strict less-than then proves the days rise with no duplicates.
    for (std::size_t i = 1; i < rows2009.size(); ++i)
        ASSERT_LT(FormatDate(rows2009[i - 1].date), FormatDate(rows2009[i].date));

    const std::vector<ScheduleRow> rows2012 = BuildRows(StartUpInput(Period::Year, 2012), calc);
    ASSERT_EQ(rows2012.size(), 366u);
    EXPECT_NE(FindDate(rows2012, "2012-02-29"), nullptr);
}

TEST(Schedule, MonthAndDayPeriods)
{
    CTwilightCalc calc;
    // 1900 is divisible by 100 but not by 400, so it is a common year and February must end on the
    // 28th.
    const std::vector<ScheduleRow> february1900 = BuildRows(StartUpInput(Period::Month, 1900, 2), calc);
    ASSERT_EQ(february1900.size(), 28u);
    EXPECT_EQ(FormatDate(february1900.back().date), "1900-02-28");

    const std::vector<ScheduleRow> day = BuildRows(StartUpInput(Period::Day, 2009, 6, 21), calc);
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(TextsOf(day[0]).date, "2009-06-21");
    EXPECT_EQ(TextsOf(day[0]).morning, "04:34");
    EXPECT_EQ(TextsOf(day[0]).evening, "22:40");

    // Period::None yields no rows at all, not one default row.
    EXPECT_TRUE(BuildRows(StartUpInput(Period::None, 2009), calc).empty());
}

TEST(Schedule, RowsCarryTheComputedTimesOfEachDay)
{
    CTwilightCalc calc;
    const std::vector<ScheduleRow> rows = BuildRows(StartUpInput(Period::Year, 2009), calc);
    const std::tuple<const char*, const char*, const char*> expected[] = {
        {"2009-01-01", "07:59", "17:18"}, {"2009-02-28", "06:48", "18:47"}, {"2009-03-01", "06:46", "18:49"},
        {"2009-03-30", "06:41", "20:38"}, {"2009-06-21", "04:34", "22:40"}, {"2009-12-21", "07:56", "17:10"},
    };
    for (const auto& [date, morning, evening] : expected) {
        const ScheduleRow* row = FindDate(rows, date);
        ASSERT_NE(row, nullptr) << date;
        EXPECT_EQ(FormatTime(row->morning), morning) << date;
        EXPECT_EQ(FormatTime(row->evening), evening) << date;
    }
}

TEST(Schedule, OffsetsAndLimitsApplyToEveryRow)
{
    CTwilightCalc calc;
    ScheduleInput input = StartUpInput(Period::Day, 2009, 6, 21);  // computed 04:34 and 22:40
    input.morningOffsetMinutes = -40;
    input.eveningOffsetMinutes = 15;
    // Offsets are added to the computed times: 04:34 - 40 min = 03:54 and 22:40 + 15 min = 22:55.
    EXPECT_EQ(FormatTime(BuildRows(input, calc)[0].morning), "03:54");
    EXPECT_EQ(FormatTime(BuildRows(input, calc)[0].evening), "22:55");

    input.notBefore = {5, 0};
    input.notAfter = {21, 0};
    // Limits act after the offsets: the shifted 03:54 is raised to notBefore 05:00, and 22:55 is
    // lowered to notAfter 21:00.
    EXPECT_EQ(FormatTime(BuildRows(input, calc)[0].morning), "05:00");
    EXPECT_EQ(FormatTime(BuildRows(input, calc)[0].evening), "21:00");

    // Empty "Nicht nach" fields read as 00:00 and make the evening 00:00.
    input.notAfter = {0, 0};
    EXPECT_EQ(FormatTime(BuildRows(input, calc)[0].evening), "00:00");
}

TEST(Schedule, StoresThePlaceAndSwitchInTheCalculator)
{
    CTwilightCalc calc;
    ScheduleInput input = StartUpInput(Period::Day, 2009, 6, 21);
    input.longitude = 25;
    input.latitude = 65;
    input.timeZone = 2;
    input.summerTime = false;
    // The rows are discarded; the call is made only for what it stores in calc.
    BuildRows(input, calc);
    // Each stored value is the one set in input above, so BuildRows copies the table's place, zone
    // and switch into the calculator it is given.
    EXPECT_EQ(calc.m_nLongitude, 25);
    EXPECT_EQ(calc.m_nLatitude, 65);
    EXPECT_EQ(calc.m_nTimeZone, 2);
    EXPECT_EQ(calc.m_bSummerTime, 0);
    // The program's own calculator is not touched by a table computed with another.
    EXPECT_EQ(theTwilightCalc.m_nLongitude, startup::kLongitude);
    EXPECT_EQ(theTwilightCalc.m_nLatitude, startup::kLatitude);
}

// A calculator that no table has set yet holds the start-up place with summer
// time, as the dialog's first table does.
TEST(Schedule, FreshCalculatorComputesForTheStartUpPlace)
{
    // This calculator never passes through BuildRows. ComputeTwilight is called on it directly, so
    // a matching result shows that a default-constructed calculator already holds what
    // StartUpInput sets.
    CTwilightCalc fresh;
    // Value-initialised, so any fields other than year, month and day start at zero.
    CalcDate date{};
    date.year = 2009;
    date.month = 6;
    date.day = 21;
    fresh.ComputeTwilight(date);
    CTwilightCalc calc;
    // at(0) throws instead of reading past the end if BuildRows returned no rows.
    const ScheduleRow row = BuildRows(StartUpInput(Period::Day, 2009, 6, 21), calc).at(0);
    // The extra parentheses keep the comma inside the braces from splitting the macro arguments.
    EXPECT_EQ((ClockTime{fresh.m_result.morningHour, fresh.m_result.morningMinute}), row.morning);
    EXPECT_EQ((ClockTime{fresh.m_result.eveningHour, fresh.m_result.eveningMinute}), row.evening);
    EXPECT_EQ(TextsOf(row).morning, "04:34");
}

} // namespace
