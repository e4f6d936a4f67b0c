/*
 * Tests CheckSettings. It inspects a SkyInput over its whole period and returns Findings, each
 * with a FindingKind, the number of days it concerns, the first such day as text and a German
 * message. FindingsJson and FindingsText render these findings. Most inputs are the start-up
 * settings with one thing changed, so a case's findings come from that change. The tests check:
 * the exact kinds per configuration; limit and clamp counts against an unlimited table; polar
 * findings against TrueTwilightOfRows within a few days; the Turkish clock change; and the
 * renderings.
 */
#include "sky/SettingsCheck.h"

#include "core/StartUpValues.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

// The start-up inputs for a whole year.
ScheduleInput StartUp(int year)
{
    // Every field comes from the startup constants, so only the year differs from the program's
    // first table.
    ScheduleInput in;
    in.longitude = startup::kLongitude;
    in.latitude = startup::kLatitude;
    in.timeZone = startup::kTimeZone;
    in.summerTime = startup::kSummerTime;
    in.period = Period::Year;
    in.year = year;
    in.morningOffsetMinutes = startup::kMorningOffsetMinutes;
    in.notBefore = {startup::kNotBeforeHour, startup::kNotBeforeMinute};
    in.eveningOffsetMinutes = startup::kEveningOffsetMinutes;
    in.notAfter = {startup::kNotAfterHour, startup::kNotAfterMinute};
    return in;
}

// Changes only place and zone; the rest stays at the start-up settings for 2009.
ScheduleInput At(int longitude, int latitude, int zone)
{
    ScheduleInput in = StartUp(2009);
    in.longitude = longitude;
    in.latitude = latitude;
    in.timeZone = zone;
    return in;
}

ScheduleInput WithLimits(ClockTime notBefore, ClockTime notAfter)
{
    ScheduleInput in = StartUp(2009);
    in.notBefore = notBefore;
    in.notAfter = notAfter;
    return in;
}

// Takes the input by value, so the caller's copy stays unchanged.
ScheduleInput WithEveningOffset(ScheduleInput in, int minutes)
{
    in.eveningOffsetMinutes = minutes;
    return in;
}

// A set compares the kinds while ignoring order and duplicates.
std::set<std::string> KindsOf(const std::vector<Finding>& findings)
{
    std::set<std::string> kinds;
    for (const Finding& f : findings)
        kinds.insert(FindingKindName(f.kind));
    return kinds;
}

// Returns the first finding of that kind, or nullptr if there is none.
const Finding* Find(const std::vector<Finding>& findings, FindingKind kind)
{
    for (const Finding& f : findings) {
        if (f.kind == kind)
            return &f;
    }
    return nullptr;
}

// Each hand-made configuration gives exactly its findings.
struct CheckCase
{
    const char* name;
    SkyInput input;
    std::set<std::string> kinds;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// A cutoff of 07:00 in the evening puts evenings at or before mornings, giving "order". Swapped
// limits add "limits-crossed". Longitude -13 with zone 1 is a sign slip that lands two zones away.
// Decimals of 6.001 and 51.002 are too small to count as truncation.
const CheckCase kChecks[] = {
    {"StartUp", SkyInputOf(StartUp(2009)), {}},
    {"SydneyWithoutSummerTime", SkyInputOf(At(151, -33, 10)), {}},
    {"NotBeforeHalfPastSix", SkyInputOf(WithLimits({6, 30}, {23, 59})), {"not-before-applies"}},
    {"NotAfterNine", SkyInputOf(WithLimits({0, 0}, {21, 0})), {"not-after-applies"}},
    {"NotAfterSevenPutsEveningsBeforeMornings", SkyInputOf(WithLimits({0, 0}, {7, 0})),
     {"not-after-applies", "order"}},
    {"LimitsCrossed", SkyInputOf(WithLimits({22, 0}, {6, 0})),
     {"not-before-applies", "not-after-applies", "order", "limits-crossed"}},
    {"EveningOffsetPastMidnightFarNorth", SkyInputOf(WithEveningOffset(At(25, 65, 2), 10)),
     {"clamped", "no-darkness"}},
    {"PolarDayAndNight", SkyInputOf(At(15, 78, 1)), {"no-darkness", "no-twilight"}},
    {"ZoneTwoHoursAway", SkyInputOf(At(6, 51, 2)), {"zone-mismatch"}},
    {"LongitudeSignSlip", SkyInputOf(At(-13, 52, 1)), {"zone-mismatch"}},
    {"TypedDecimals", SkyInputOf(StartUp(2009), 6.950, 51.500), {"truncation"}},
    {"DecimalsTooSmallToMatter", SkyInputOf(StartUp(2009), 6.001, 51.002), {}},
};
class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, FindsExactlyItsKinds)
{
    const CheckCase& c = GetParam();
    // The rendered text is printed when the kinds differ.
    const std::vector<Finding> findings = CheckSettings(c.input);
    EXPECT_EQ(KindsOf(findings), c.kinds) << FindingsText(findings);
    for (const Finding& f : findings) {
        EXPECT_GE(f.days, 1);
        EXPECT_LE(f.days, 365);
        // Every case is for 2009, so every first date starts with "2009-".
        EXPECT_EQ(f.first.substr(0, 5), "2009-");
        EXPECT_FALSE(f.message.empty());
    }
}
INSTANTIATE_TEST_SUITE_P(Sky, CheckTable, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// The days a finding counts, against the table itself: the limit changes
// exactly the days whose unlimited time lies beyond it.
struct CountCase
{
    const char* name;
    FindingKind kind;
    ScheduleInput input;
    // Predicate on a row built without limits or evening offset; it says whether the finding
    // should count that day.
    bool (*counts)(const ScheduleRow& unlimited);
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// Comparing "HH:MM" texts follows time order. A cutoff of 07:00 leaves the evening no later than
// any morning at or after 07:00. A +10 min offset pushes evenings after 23:49 past 23:59, so those
// are clamped.
const CountCase kCounts[] = {
    {"NotBeforeHalfPastSix", FindingKind::NotBeforeApplies, WithLimits({6, 30}, {23, 59}),
     [](const ScheduleRow& r) { return FormatTime(r.morning) < "06:30"; }},
    {"NotAfterNine", FindingKind::NotAfterApplies, WithLimits({0, 0}, {21, 0}),
     [](const ScheduleRow& r) { return FormatTime(r.evening) > "21:00"; }},
    {"OrderWhenNotAfterSeven", FindingKind::Order, WithLimits({0, 0}, {7, 0}),
     [](const ScheduleRow& r) { return FormatTime(r.morning) >= "07:00"; }},
    {"ClampedByTenMinutes", FindingKind::Clamped, WithEveningOffset(At(25, 65, 2), 10),
     [](const ScheduleRow& r) { return FormatTime(r.evening) > "23:49"; }},
};
class CountTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTable, CountsTheDaysTheTableShows)
{
    const CountCase& c = GetParam();
    // The limits and the evening offset are removed, so each row shows the time they would act on.
    // The morning offset is left at its start-up value.
    ScheduleInput unlimited = c.input;
    unlimited.notBefore = {0, 0};
    unlimited.notAfter = {23, 59};
    unlimited.eveningOffsetMinutes = 0;
    CTwilightCalc calc;
    int days = 0;
    std::string first;
    for (const ScheduleRow& row : BuildRows(unlimited, calc)) {
        // days++ == 0 is true only for the first matching row, so first holds its date.
        if (c.counts(row) && days++ == 0)
            first = FormatDate(row.date);
    }
    ASSERT_GT(days, 0);
    const std::vector<Finding> findings = CheckSettings(SkyInputOf(c.input));
    const Finding* f = Find(findings, c.kind);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->days, days);
    EXPECT_EQ(f->first, first);
}
INSTANTIATE_TEST_SUITE_P(Sky, CountTable, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// The polar days and nights the device sees from its clamps are those on
// which the true sun at the same place does not cross -6 degrees at all, give
// or take a few days at the edges (the device's method is a short one).
TEST(SettingsCheck, PolarDaysAndNightsAgreeWithTheTrueSun)
{
    const SkyInput input = SkyInputOf(At(15, 78, 1));
    const std::vector<TrueTwilight> truth = TrueTwilightOfRows(input);
    const std::vector<TableDate> dates = DaysOfPeriod(input.table);
    int polarDays = 0;
    int polarNights = 0;
    std::string firstPolarDay;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        // A day with neither true time has no crossing of -6 degrees. Months April to September
        // mark it as polar day, other months as polar night.
        if (truth[i].morning || truth[i].evening)
            continue;
        const bool summer = dates[i].month >= 4 && dates[i].month <= 9;
        if (summer && polarDays == 0)
            firstPolarDay = FormatDate(dates[i].year, dates[i].month, dates[i].day);
        // The conditional yields a reference, so the increment goes to the chosen counter.
        ++(summer ? polarDays : polarNights);
    }
    const std::vector<Finding> findings = CheckSettings(input);
    const Finding* noDarkness = Find(findings, FindingKind::NoDarkness);
    const Finding* noTwilight = Find(findings, FindingKind::NoTwilight);
    ASSERT_TRUE(noDarkness && noTwilight);
    EXPECT_NEAR(noDarkness->days, polarDays, 4);
    EXPECT_NEAR(noTwilight->days, polarNights, 4);
    // 1 January at 78 N is polar night, so the no-twilight finding starts on the first day of the
    // year.
    EXPECT_EQ(noTwilight->first, "2009-01-01");
    // Dates compare as texts; within a few days of each other at the start.
    EXPECT_LE(std::abs(std::stoi(noDarkness->first.substr(8)) - std::stoi(firstPolarDay.substr(8))), 4)
        << noDarkness->first << " " << firstPolarDay;
    EXPECT_EQ(noDarkness->first.substr(0, 8), firstPolarDay.substr(0, 8));
}

// Istanbul keeps the gazetteer's zone 2 with summer time, right until Turkey
// kept UTC+3 all year from 2016-09-07 on: the check counts the days whose table
// hour is not UTC+3 since then (the table itself stays as it is).
struct ClockChangeCase
{
    const char* name;
    double longitude, latitude;
    int year, zone;
    bool summerTime;
    // Expected number of days, or 0 when no ClockChanged finding is expected.
    int days;           // 0: no finding
    const char* first;
};
void PrintTo(const ClockChangeCase& c, std::ostream* os) { *os << c.name; }

// 2017 winters: 31 + 28 + 26 = 85 up to 03-26, and 2 + 30 + 31 = 63 from 10-30. With summer time
// at zone 3, the remaining 365 - 148 = 217 days from 03-27 are off by an hour.
const ClockChangeCase kClockChanges[] = {
    {"Istanbul2015IsRight", 28, 41, 2015, 2, true, 0, ""},
    // Summer time ends by the table's rule on Monday 2016-10-31: 1 + 30 + 31 days.
    {"Istanbul2016FromTheEndOfSummerTime", 28, 41, 2016, 2, true, 62, "2016-10-31"},
    // Winter days: 2017-01-01..03-26 and 10-30..12-31, 85 + 63.
    {"Istanbul2017Winters", 28, 41, 2017, 2, true, 148, "2017-01-01"},
    {"Istanbul2017WithoutSummerTime", 28, 41, 2017, 2, false, 365, "2017-01-01"},
    {"Istanbul2017AtUtcPlus3", 28, 41, 2017, 3, false, 0, ""},
    {"Istanbul2017AtUtcPlus3WithSummerTime", 28, 41, 2017, 3, true, 217, "2017-03-27"},
    // 2024-01-01..03-31 and 10-28..12-31, 91 + 65.
    {"TypedDecimalsAreTheSamePlace", 28.97, 41.01, 2024, 2, true, 156, "2024-01-01"},
    {"NeighbouringDegreeIsAnotherPlace", 29, 41, 2024, 2, true, 0, ""},
};
class ClockChangeTable : public ::testing::TestWithParam<ClockChangeCase> {};

TEST_P(ClockChangeTable, CountsTheDaysOffTheNewClock)
{
    const ClockChangeCase& c = GetParam();
    // int() truncates 28.97 and 41.01 to the table's 28 and 41; the decimals go to SkyInputOf
    // separately.
    ScheduleInput in = At(int(c.longitude), int(c.latitude), c.zone);
    in.year = c.year;
    in.summerTime = c.summerTime;
    const std::vector<Finding> findings = CheckSettings(SkyInputOf(in, c.longitude, c.latitude));
    const Finding* f = Find(findings, FindingKind::ClockChanged);
    if (c.days == 0) {
        EXPECT_EQ(f, nullptr) << FindingsText(findings);
        return;
    }
    ASSERT_NE(f, nullptr) << FindingsText(findings);
    EXPECT_EQ(f->days, c.days);
    EXPECT_EQ(f->first, c.first);
    EXPECT_NE(f->message.find("Die Türkei hat seit 2016-09-07 das ganze Jahr UTC+3"), std::string::npos) << f->message;
}
INSTANTIATE_TEST_SUITE_P(Sky, ClockChangeTable, ::testing::ValuesIn(kClockChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsCheck, SettingsFindingsConcernTheWholePeriod)
{
    // A zone mismatch concerns the settings, not single days, so it covers all 365 days from the
    // first.
    const std::vector<Finding> findings = CheckSettings(SkyInputOf(At(-13, 52, 1)));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].days, 365);
    EXPECT_EQ(findings[0].first, "2009-01-01");
    EXPECT_NE(findings[0].message.find("Die Zeitzone 1 liegt 2 Stunden neben der Zeitzone der Länge -13.000°"),
              std::string::npos)
        << findings[0].message;
}

// 0.95 degrees of longitude move every twilight by 3.8 minutes, so the dropped
// decimals of 6.950 matter on every day; the message names what was dropped.
TEST(SettingsCheck, TruncationNamesTheDroppedDecimals)
{
    const std::vector<Finding> findings = CheckSettings(SkyInputOf(StartUp(2009), 6.950, 51.500));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].days, 365);
    EXPECT_EQ(findings[0].first, "2009-01-01");
    EXPECT_NE(findings[0].message.find("(Länge 6.950° als 6°, Breite 51.500° als 51°)"), std::string::npos)
        << findings[0].message;

    // Only the latitude loses decimals here, so the message names only the latitude.
    const std::vector<Finding> latitudeOnly = CheckSettings(SkyInputOf(StartUp(2009), 6.0, 51.9));
    ASSERT_EQ(latitudeOnly.size(), 1u);
    EXPECT_NE(latitudeOnly[0].message.find("(Breite 51.900° als 51°)"), std::string::npos) << latitudeOnly[0].message;
}

TEST(SettingsCheck, NothingForTheStartUpInputsOfAnyYear)
{
    // The start-up inputs must give no finding in any year the program offers.
    for (int year = startup::kFirstYear; year <= startup::kLastYear; ++year) {
        const std::vector<Finding> findings = CheckSettings(SkyInputOf(StartUp(year)));
        ASSERT_TRUE(findings.empty()) << year << "\n" << FindingsText(findings);
    }
}

TEST(SettingsCheck, EmptyPeriodHasNoFindings)
{
    // These crossed limits give four findings for a year, yet an empty period gives none.
    ScheduleInput in = WithLimits({22, 0}, {6, 0});
    in.period = Period::None;
    EXPECT_TRUE(CheckSettings(SkyInputOf(in)).empty());
}

TEST(SettingsCheck, JsonHasTheDocumentedShape)
{
    // An empty list still renders the findings key with an empty array.
    EXPECT_EQ(nlohmann::json::parse(FindingsJson({})), nlohmann::json::parse(R"({"findings": []})"));
    const std::vector<Finding> findings = CheckSettings(SkyInputOf(WithLimits({22, 0}, {6, 0})));
    const nlohmann::json j = nlohmann::json::parse(FindingsJson(findings));
    ASSERT_EQ(j.size(), 1u);
    ASSERT_EQ(j.at("findings").size(), findings.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const nlohmann::json& f = j.at("findings").at(i);
        // Each finding has exactly four keys.
        EXPECT_EQ(f.size(), 4u);
        EXPECT_EQ(f.at("kind"), FindingKindName(findings[i].kind));
        EXPECT_EQ(f.at("days"), findings[i].days);
        EXPECT_EQ(f.at("first"), findings[i].first);
        EXPECT_EQ(f.at("message"), findings[i].message);
    }
    // Of the four findings from crossed limits, limits-crossed comes fourth.
    EXPECT_EQ(j.at("findings").at(3).at("kind"), "limits-crossed");
    EXPECT_EQ(j.at("findings").at(3).at("message"), "„Nicht vor“ 22:00 liegt später als „Nicht nach“ 06:00; sind die "
                                                    "beiden Grenzen vertauscht?");
}

TEST(SettingsCheck, TextListsEachFindingWithItsDaysOrSaysAllIsWell)
{
    EXPECT_EQ(FindingsText({}), "Keine Auffälligkeiten: die Einstellungen passen zum Zeitraum.\n");
    const std::string text = FindingsText(CheckSettings(SkyInputOf(WithLimits({6, 30}, {23, 59}))));
    // rfind with position 0 is a starts-with test.
    EXPECT_EQ(text.rfind("1 Hinweis zu den Einstellungen:\n\n„Nicht vor“ greift (", 0), 0u) << text;
    EXPECT_NE(text.find("\n  „Nicht vor“ 06:30 hebt die Morgenzeit an "), std::string::npos) << text;
}

} // namespace
