/*
 * Tests that DaysOfPeriod and BuildDayDetails agree with BuildRows. DaysOfPeriod must list the
 * table's own dates. BuildDayDetails gives one DayDetail per day, whose morning and evening carry
 * the computed time, the time after the offset, the final cell, and flags for whether the clamp or
 * the limit changed it. The path table uses one midsummer day with known times to pin which step
 * gets credit for each change: the offset, the clamp to the day, or the limit.
 */
#include "schedule/DayDetails.h"

#include <gtest/gtest.h>

namespace {

// 2012 is a leap year, so Day 2-29 exists and Month 2 has 29 days.
ScheduleInput Period2012(Period period, int month = 1, int day = 1)
{
    ScheduleInput in;
    in.period = period;
    in.year = 2012;
    in.month = month;
    in.day = day;
    return in;
}

TEST(DayDetails, DaysOfPeriodAreTheTablesDates)
{
    // Period::None is included, so both sides must also agree on an empty period.
    for (const ScheduleInput& in : {Period2012(Period::Year), Period2012(Period::Month, 2), Period2012(Period::Day, 2, 29),
                                    Period2012(Period::None)}) {
        // A fresh calculator for each input, because BuildRows stores the input's place in the one
        // it gets.
        CTwilightCalc calc;
        const std::vector<ScheduleRow> rows = BuildRows(in, calc);
        const std::vector<TableDate> days = DaysOfPeriod(in);
        ASSERT_EQ(days.size(), rows.size());
        for (std::size_t i = 0; i < days.size(); ++i)
            EXPECT_EQ(FormatDate(days[i]), FormatDate(rows[i].date));
    }
}

// The cells equal the table's times, whatever the offsets push or the limits
// hold, and each row carries its day's kind and what the clamp and the limits did.
TEST(DayDetails, CellsAndMarksAreTheRows)
{
    ScheduleInput in = Period2012(Period::Year);
    in.longitude = 25;
    in.latitude = 65;
    in.timeZone = 2;
    in.morningOffsetMinutes = -45;
    in.notBefore = {5, 15};
    in.eveningOffsetMinutes = 50;
    in.notAfter = {22, 5};
    // Two separate calculators, so neither run starts from state the other left behind.
    CTwilightCalc forRows;
    CTwilightCalc forDetails;
    const std::vector<ScheduleRow> rows = BuildRows(in, forRows);
    const std::vector<DayDetail> details = BuildDayDetails(in, forDetails);
    ASSERT_EQ(details.size(), rows.size());
    int noDarkness = 0, clamped = 0, limited = 0, summer = 0;
    // Matching by index relies on the equal sizes checked above and on both lists being in date
    // order.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DayDetail& d = details[i];
        const ScheduleRow& r = rows[i];
        const std::string date = FormatDate(r.date);
        EXPECT_EQ(FormatTime(d.morning.cell), FormatTime(r.morning)) << date;
        EXPECT_EQ(FormatTime(d.evening.cell), FormatTime(r.evening)) << date;
        EXPECT_EQ(d.kind, r.kind) << date;
        EXPECT_EQ(d.summerHour, r.summerHour) << date;
        EXPECT_EQ(d.morning.clamped, r.morningClamped) << date;
        EXPECT_EQ(d.evening.clamped, r.eveningClamped) << date;
        EXPECT_EQ(d.morning.limited, r.morningLimited) << date;
        EXPECT_EQ(d.evening.limited, r.eveningLimited) << date;
        noDarkness += r.kind == TwilightDayKind::NoDarkness;
        // The bools add as 0 or 1.
        clamped += r.morningClamped + r.eveningClamped;
        limited += r.morningLimited + r.eveningLimited;
        summer += r.summerHour;
    }
    // At 65 N with these settings every mark occurs: the comparison means something.
    EXPECT_GT(noDarkness, 0);
    EXPECT_GT(clamped, 0);
    EXPECT_GT(limited, 0);
    EXPECT_GT(summer, 0);
}

// Midsummer 2009 at 51 N, 6 E: the engine gives 04:34 and 22:40 (summer hour
// included). Which step changed a time is told apart: the clamp only when the
// offset goes beyond the day (04:34 - 274 min is exactly 00:00, no clamp).
struct PathCase
{
    const char* name;
    int morningOffset;
    ClockTime notBefore;
    int eveningOffset;
    ClockTime notAfter;
    const char* morningShifted;
    bool morningClamped, morningLimited;
    const char* eveningShifted;
    bool eveningClamped, eveningLimited;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Computed times are 04:34 and 22:40. 04:34 - 274 min lands exactly on 00:00, so there is no
// clamp, but -275 would reach -00:01 and is clamped. 22:40 + 79 is 23:59, while +80 reaches 24:00
// and is clamped. A limit equal to the time does not count as limited. With -300 the morning is
// clamped to 00:00, then raised to 00:01; shifted holds the clamped 00:00.
const PathCase kPaths[] = {
    {"Unchanged", 0, {0, 0}, 0, {23, 59}, "04:34", false, false, "22:40", false, false},
    {"OffsetsWithinTheDay", -274, {0, 0}, 79, {23, 59}, "00:00", false, false, "23:59", false, false},
    {"OffsetsBeyondTheDay", -275, {0, 0}, 80, {23, 59}, "00:00", true, false, "23:59", true, false},
    {"LimitsChangeBoth", 0, {5, 0}, 0, {22, 0}, "04:34", false, true, "22:40", false, true},
    {"LimitsAtTheTimes", 0, {4, 34}, 0, {22, 40}, "04:34", false, false, "22:40", false, false},
    {"ClampedThenLimited", -300, {0, 1}, 0, {23, 59}, "00:00", true, true, "22:40", false, false},
};
class PathTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTable, TellsWhichStepChangedTheTime)
{
    const PathCase& c = GetParam();
    ScheduleInput in;
    in.period = Period::Day;
    in.year = 2009;
    in.month = 6;
    in.day = 21;
    in.morningOffsetMinutes = c.morningOffset;
    in.notBefore = c.notBefore;
    in.eveningOffsetMinutes = c.eveningOffset;
    in.notAfter = c.notAfter;
    CTwilightCalc calc;
    const std::vector<DayDetail> details = BuildDayDetails(in, calc);
    ASSERT_EQ(details.size(), 1u);
    const DayDetail& d = details[0];
    // Midsummer 2009 at this place falls in summer time and is a normal day, whatever the offsets.
    EXPECT_TRUE(d.summerHour);
    EXPECT_EQ(d.kind, TwilightDayKind::Normal);
    // The computed times come before the offsets and limits, so they are the same in every case.
    EXPECT_EQ(FormatTime(d.morning.computed), "04:34");
    EXPECT_EQ(FormatTime(d.evening.computed), "22:40");
    EXPECT_EQ(FormatTime(d.morning.shifted), c.morningShifted);
    EXPECT_EQ(d.morning.clamped, c.morningClamped);
    EXPECT_EQ(d.morning.limited, c.morningLimited);
    EXPECT_EQ(FormatTime(d.evening.shifted), c.eveningShifted);
    EXPECT_EQ(d.evening.clamped, c.eveningClamped);
    EXPECT_EQ(d.evening.limited, c.eveningLimited);
}
INSTANTIATE_TEST_SUITE_P(Sky, PathTable, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
