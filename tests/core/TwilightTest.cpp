/*
 * Checks the twilight calculator against a table of known morning and evening times, then sweeps
 * many places, zones and days. The sweeps require valid clock times, small day-to-day steps, and
 * polar-day or polar-night kinds that agree with the times. Each test sets latitude, longitude and
 * zone straight on the calculator's fields and summer time through SetSummerTime. It then passes a
 * date to ComputeTwilight and only afterwards reads m_result and DayKind. The global
 * theTwilightCalc is only read, for its start-up values.
 */
#include "core/TwilightCalc.h"
#include "tests/core/TestFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One row of the table: a date, a place in whole degrees, a zone offset in hours, a summer-time
// flag, and the expected times as HH:MM strings compared with what Hhmm makes of the result.
struct TwilightCase
{
    const char* name;
    // summer is passed to SetSummerTime as 0 or 1. The first two rows differ only in it, and every
    // time moves by exactly one hour (04:34 against 03:34).
    int year, month, day, latitude, longitude, timeZone, summer;
    const char* morning;
    const char* evening;
};
// Lets gtest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const TwilightCase& c, std::ostream* os) { *os << c.name; }

// The changeover rows pin which day counts as summer time: 29 March 2009 still gives 05:43, the
// next day 06:41, a jump of 58 minutes. Polar rows give the same time twice, or 01:00 to 23:59.
// The two 80N rows are 40 minutes apart, as 25 degrees east at four minutes a degree (100 minutes)
// less the one-hour zone.
const TwilightCase kCases[] = {
    {"Midsummer51N", 2009, 6, 21, 51, 6, 1, 1, "04:34", "22:40"},
    {"MidsummerNoSummerTime", 2009, 6, 21, 51, 6, 1, 0, "03:34", "21:40"},
    {"Midwinter51N", 2009, 12, 21, 51, 6, 1, 1, "07:56", "17:10"},
    {"LastOfFebruary", 2009, 2, 28, 51, 6, 1, 1, "06:48", "18:47"},
    {"FirstOfMarch", 2009, 3, 1, 51, 6, 1, 1, "06:46", "18:49"},
    {"MidFebruary", 2009, 2, 15, 51, 6, 1, 1, "07:13", "18:25"},
    {"NewYear2009", 2009, 1, 1, 51, 6, 1, 1, "07:59", "17:18"},
    {"MarchChangeoverIsWinterTime", 2009, 3, 29, 51, 6, 1, 1, "05:43", "19:36"},
    {"DayAfterMarchChangeover", 2009, 3, 30, 51, 6, 1, 1, "06:41", "20:38"},
    {"MarchChangeover2011At52N10E", 2011, 3, 27, 52, 10, 1, 1, "05:32", "19:17"},
    {"OctoberChangeoverIsSummerTime", 2010, 10, 31, 51, 6, 1, 1, "07:51", "18:46"},
    {"LeapDay2012At52N13E", 2012, 2, 29, 52, 13, 1, 0, "06:20", "18:19"},
    {"NewYear2000Greenwich", 2000, 1, 1, 51, 0, 0, 0, "07:23", "16:42"},
    {"EquatorMidsummer", 2009, 6, 21, 0, 0, 0, 0, "05:35", "18:27"},
    {"PolarDayAt65N", 2009, 6, 21, 65, 25, 1, 1, "01:00", "23:59"},
    {"PolarNightAt80N", 2009, 12, 21, 80, 25, 1, 1, "11:17", "11:17"},
    {"PolarNightAt80NGreenwich", 2009, 12, 21, 80, 0, 0, 0, "11:57", "11:57"},
};
class TwilightTable : public ::testing::TestWithParam<TwilightCase> {};

TEST_P(TwilightTable, MatchesToTheMinute)
{
    const TwilightCase& c = GetParam();
    CTwilightCalc calc;  // a local object: one case cannot leak into the next through the global
    calc.m_nLatitude = c.latitude;
    calc.m_nLongitude = c.longitude;
    calc.m_nTimeZone = c.timeZone;
    calc.SetSummerTime(c.summer);
    // Zero-initialised so that dayOfWeek starts at 0 and can only match if ComputeTwilight writes
    // it into this date.
    CalcDate date{};
    date.year = std::uint16_t(c.year);
    date.month = std::uint16_t(c.month);
    date.day = std::uint16_t(c.day);
    calc.ComputeTwilight(date);
    EXPECT_EQ(Hhmm(calc.m_result.morningHour, calc.m_result.morningMinute), c.morning);
    EXPECT_EQ(Hhmm(calc.m_result.eveningHour, calc.m_result.eveningMinute), c.evening);
    // DayOfWeek takes day, month, year in that order, the reverse of the fields' order in the
    // table.
    EXPECT_EQ(date.dayOfWeek, CTwilightCalc::DayOfWeek(unsigned(c.day), unsigned(c.month), unsigned(c.year)));
}
// Test names come from the name field, so each must stay unique and made only of letters and
// digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Core, TwilightTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds only while nothing in the same process has yet set or computed with the global; the result
// is still zero before any computation.
TEST(Twilight, GlobalCalculatorStartsWithTheStartUpPlace)
{
    EXPECT_EQ(theTwilightCalc.m_nLongitude, 6);
    EXPECT_EQ(theTwilightCalc.m_nLatitude, 51);
    EXPECT_EQ(theTwilightCalc.m_nTimeZone, 1);
    EXPECT_EQ(theTwilightCalc.m_bSummerTime, 1);
    EXPECT_EQ(Hhmm(theTwilightCalc.m_result.morningHour, theTwilightCalc.m_result.morningMinute), "00:00");
    EXPECT_EQ(Hhmm(theTwilightCalc.m_result.eveningHour, theTwilightCalc.m_result.eveningMinute), "00:00");
}

// Every place, zone and day gives a valid clock time: a minute of 60 must be
// carried, an hour past 23 held at 23:59, a negative time held at 00:00.
TEST(Twilight, EveryResultIsAValidClockTime)
{
    // One calculator serves the whole sweep; summer time is never set, so it keeps whatever the
    // constructor gave it.
    CTwilightCalc calc;
    // The grid runs 37 latitudes by 9 longitudes by 5 zones by 12 months by 4 days (1, 10, 19,
    // 28), 79,920 computations. Day 28 keeps every month valid.
    for (int latitude = -90; latitude <= 90; latitude += 5) {
        for (int longitude = -180; longitude <= 180; longitude += 45) {
            for (int zone = -12; zone <= 12; zone += 6) {
                calc.m_nLatitude = latitude;
                calc.m_nLongitude = longitude;
                calc.m_nTimeZone = zone;
                for (int month = 1; month <= 12; ++month) {
                    for (int day = 1; day <= 28; day += 9) {
                        CalcDate date{};
                        date.year = 2009;
                        date.month = std::uint16_t(month);
                        date.day = std::uint16_t(day);
                        calc.ComputeTwilight(date);
                        const TwilightResult& r = calc.m_result;
                        // ASSERT rather than EXPECT, so the first bad time stops the sweep instead
                        // of flooding the log.
                        ASSERT_LE(r.morningHour, 23);
                        ASSERT_LE(r.morningMinute, 59);
                        ASSERT_LE(r.eveningHour, 23);
                        ASSERT_LE(r.eveningMinute, 59);
                    }
                }
            }
        }
    }
}

// Through a year at 51 N the times move by a few minutes a day, except by an
// hour at the two summer-time changes; a wrong day number for January and
// February would show as a jump at 1 March.
TEST(Twilight, ConsecutiveDaysMoveSmoothly)
{
    CTwilightCalc calc;
    calc.m_nLatitude = 51;
    calc.m_nLongitude = 6;
    calc.m_nTimeZone = 1;
    // Summer time off here, so no day should move by the changeover hour and three minutes is the
    // whole allowance.
    calc.SetSummerTime(0);
    // -1 marks that no earlier day exists yet, so the first of January has nothing to compare
    // with.
    int previousMorning = -1;
    int previousEvening = -1;
    for (int month = 1; month <= 12; ++month) {
        // 2012 is a leap year, so the loop also steps through 29 February into 1 March.
        for (int day = 1; day <= CTwilightCalc::DaysInMonth(std::uint8_t(month), 2012); ++day) {
            CalcDate date{};
            date.year = 2012;
            date.month = std::uint16_t(month);
            date.day = std::uint16_t(day);
            calc.ComputeTwilight(date);
            // Minutes after midnight, e.g. 04:34 gives 274, so a step across an hour boundary
            // compares correctly.
            const int morning = calc.m_result.morningHour * 60 + calc.m_result.morningMinute;
            const int evening = calc.m_result.eveningHour * 60 + calc.m_result.eveningMinute;
            if (previousMorning >= 0) {
                // The month and day are streamed so a failure names the day it jumped on.
                ASSERT_LE(std::abs(morning - previousMorning), 3) << month << '-' << day;
                ASSERT_LE(std::abs(evening - previousEvening), 3) << month << '-' << day;
            }
            previousMorning = morning;
            previousEvening = evening;
        }
    }
}

// What the engine tells about a day beside its times: a polar day or night is
// seen from the clamped arc, in both hemispheres.
struct DayKindCase
{
    // latitude is signed: negative values stand for the southern rows of the table, such as -65
    // for 65S.
    const char* name;
    int year, month, day, latitude;
    TwilightDayKind kind;
};
void PrintTo(const DayKindCase& c, std::ostream* os) { *os << c.name; }

// The southern rows mirror the northern ones by half a year: 65N in June and 65S in December both
// have no darkness.
const DayKindCase kDayKinds[] = {
    {"Midsummer51N", 2009, 6, 21, 51, TwilightDayKind::Normal},
    {"Midwinter51N", 2009, 12, 21, 51, TwilightDayKind::Normal},
    {"NoDarknessAt65N", 2009, 6, 21, 65, TwilightDayKind::NoDarkness},
    {"NoTwilightAt80N", 2009, 12, 21, 80, TwilightDayKind::NoTwilight},
    {"NoDarknessAt65S", 2009, 12, 21, -65, TwilightDayKind::NoDarkness},
    {"NoTwilightAt80S", 2009, 6, 21, -80, TwilightDayKind::NoTwilight},
    {"EquinoxAt80N", 2009, 3, 21, 80, TwilightDayKind::Normal},
};
class DayKindTable : public ::testing::TestWithParam<DayKindCase> {};

TEST_P(DayKindTable, FollowsTheSunsLowestAndHighestAltitude)
{
    const DayKindCase& c = GetParam();
    // Longitude and zone are fixed for every row; only date and latitude vary, and summer time
    // keeps the constructor's setting.
    CTwilightCalc calc;
    calc.m_nLatitude = c.latitude;
    calc.m_nLongitude = 25;
    calc.m_nTimeZone = 1;
    CalcDate date{};
    date.year = std::uint16_t(c.year);
    date.month = std::uint16_t(c.month);
    date.day = std::uint16_t(c.day);
    calc.ComputeTwilight(date);
    EXPECT_EQ(calc.DayKind(), c.kind);
}
INSTANTIATE_TEST_SUITE_P(Core, DayKindTable, ::testing::ValuesIn(kDayKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Through a year: no polar day or night up to 60 degrees (the sun's lowest
// midnight altitude there is about -6.6 degrees), some beyond; every polar night
// gives the same time twice and every polar day spans the day.
TEST(Twilight, DayKindsOfAYearAgreeWithTheTimes)
{
    CTwilightCalc calc;
    calc.m_nLongitude = 0;
    calc.m_nTimeZone = 0;
    calc.SetSummerTime(0);
    // 91 latitudes, each through the 365 days of 2011, at Greenwich with no zone or summer offset.
    for (int latitude = -90; latitude <= 90; latitude += 2) {
        calc.m_nLatitude = latitude;
        int polarDays = 0;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= CTwilightCalc::DaysInMonth(std::uint8_t(month), 2011); ++day) {
                CalcDate date{};
                date.year = 2011;
                date.month = std::uint16_t(month);
                date.day = std::uint16_t(day);
                calc.ComputeTwilight(date);
                const TwilightResult& r = calc.m_result;
                const TwilightDayKind kind = calc.DayKind();
                // Evening minus morning in minutes: a polar night such as 11:57 to 11:57 gives 0;
                // 01:00 to 23:59 gives 1379.
                const int spanMinutes = (r.eveningHour - r.morningHour) * 60 + r.eveningMinute - r.morningMinute;
                if (std::abs(latitude) <= 60) {
                    ASSERT_EQ(kind, TwilightDayKind::Normal) << latitude << ' ' << month << '-' << day;
                }
                if (kind == TwilightDayKind::NoTwilight) {
                    ASSERT_EQ(spanMinutes, 0) << latitude << ' ' << month << '-' << day;
                }
                // A polar day spans the whole day, less the equation of time.
                if (kind == TwilightDayKind::NoDarkness) {
                    // 23 hours 40 minutes is 1420 minutes, the least a polar day may span here.
                    ASSERT_GE(spanMinutes, 23 * 60 + 40) << latitude << ' ' << month << '-' << day;
                }
                // The comparison adds 1 for each polar day or polar night and 0 for a normal day.
                polarDays += kind != TwilightDayKind::Normal;
            }
        }
        // From 62 degrees either side, at least one day of the year must be polar; between 60 and
        // 62 nothing is required.
        if (std::abs(latitude) >= 62) {
            EXPECT_GT(polarDays, 0) << latitude;
        }
    }
}

} // namespace
