#include "sky/TrueTwilight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One place-date of the reference file (tests/sky/make_reference.py).
struct ReferenceCase
{
    std::string line;
    TableDate date;
    TruePlace place;
    std::optional<double> morningSeconds;
    std::optional<double> eveningSeconds;
};

std::optional<double> Seconds(const std::string& field)
{
    if (field.empty())
        return std::nullopt;
    return std::stod(field);
}

std::vector<ReferenceCase> ReadReference()
{
    std::ifstream in(CREPULO_SKY_REFERENCE);
    std::vector<ReferenceCase> cases;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        if (line.back() == ',')
            fields.emplace_back();
        if (fields.size() != 7)
            ADD_FAILURE() << "bad line: " << line;
        if (fields.size() != 7)
            continue;
        ReferenceCase c;
        c.line = line;
        std::sscanf(fields[0].c_str(), "%d-%d-%d", &c.date.year, &c.date.month, &c.date.day);
        c.place.latitude = std::stod(fields[1]);
        c.place.longitude = std::stod(fields[2]);
        c.place.timeZone = std::stoi(fields[3]);
        c.place.summerTime = fields[4] == "1";
        c.morningSeconds = Seconds(fields[5]);
        c.eveningSeconds = Seconds(fields[6]);
        cases.push_back(c);
    }
    return cases;
}

// Every true time within 30 s of an independent computation (PyEphem) at over
// a thousand seeded place-dates up to 65 degrees; the days without a crossing
// the same on both sides.
TEST(TrueTwilight, AgreesWithTheReferenceWithinHalfAMinute)
{
    const std::vector<ReferenceCase> cases = ReadReference();
    ASSERT_GE(cases.size(), 1000u);
    double largest = 0.0;
    std::string largestAt;
    int events = 0;
    int nones = 0;
    for (const ReferenceCase& c : cases) {
        const TrueTwilight t = ComputeTrueTwilight(c.place, {c.date}).front();
        auto check = [&](const char* which, std::optional<double> hours, std::optional<double> reference) {
            ASSERT_EQ(hours.has_value(), reference.has_value()) << which << ": " << c.line;
            if (!hours) {
                ++nones;
                return;
            }
            ++events;
            const double difference = std::abs(*hours * 3600.0 - *reference);
            if (difference > largest) {
                largest = difference;
                largestAt = std::string(which) + ": " + c.line;
            }
            EXPECT_LE(difference, 30.0) << which << ": " << c.line;
        };
        check("morning", t.morning, c.morningSeconds);
        check("evening", t.evening, c.eveningSeconds);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", largest);
    RecordProperty("largest_difference_seconds", text);
    std::printf("%d times, %d days without, largest difference %s s at %s\n", events, nones, text,
                largestAt.c_str());
}

std::vector<TableDate> YearOf(int year)
{
    ScheduleInput in;
    in.period = Period::Year;
    in.year = year;
    return DaysOfPeriod(in);
}

// A date's true time does not depend on the period around it: a month and a
// year gave the same date times a second apart (7 of about 4,400), because
// the sun's samples were laid out from the first day of the span.
TEST(TrueTwilight, OneTrueTimePerDateWhateverThePeriod)
{
    const TruePlace places[] = {{6.95, 51.5, 1, true}, {-150.25, -45.75, -10, false}, {25.5, 63.5, 2, true}};
    for (const TruePlace& place : places) {
        const std::vector<TableDate> days = YearOf(2024);
        const std::vector<TrueTwilight> year = ComputeTrueTwilight(place, days);
        ASSERT_EQ(year.size(), 366u);
        std::size_t i = 0;
        for (int month = 1; month <= 12; ++month) {
            ScheduleInput in;
            in.period = Period::Month;
            in.year = 2024;
            in.month = month;
            const std::vector<TableDate> monthDays = DaysOfPeriod(in);
            const std::vector<TrueTwilight> ofMonth = ComputeTrueTwilight(place, monthDays);
            for (std::size_t d = 0; d < monthDays.size(); ++d, ++i) {
                const TrueTwilight alone = ComputeTrueTwilight(place, {monthDays[d]}).front();
                for (const TrueTwilight* other : {&ofMonth[d], &alone}) {
                    // Exactly equal, not only within a rounding.
                    EXPECT_EQ(other->morning, year[i].morning) << month << "-" << d + 1;
                    EXPECT_EQ(other->evening, year[i].evening) << month << "-" << d + 1;
                }
            }
        }
        EXPECT_EQ(i, days.size());
    }
}

// Helsinki's white nights: the sun sinks only just below -6 degrees at
// midsummer, so the true evening runs past midnight for weeks. Counted from
// the date's own midnight, the times still move by a few minutes a day, save
// for the summer hour's two jumps.
TEST(TrueTwilight, EveningsPastMidnightStayWithTheirDate)
{
    const std::vector<TrueTwilight> year = ComputeTrueTwilight({24.94, 60.17, 2, true}, YearOf(2009));
    double latest = 0.0;
    for (std::size_t i = 1; i < year.size(); ++i) {
        ASSERT_TRUE(year[i].morning && year[i].evening) << i;
        const double morningStep = std::abs(*year[i].morning - *year[i - 1].morning);
        const double eveningStep = std::abs(*year[i].evening - *year[i - 1].evening);
        const double hourJump = std::abs(morningStep - 1.0) < 0.2 ? 1.0 : 0.0;
        EXPECT_LT(std::abs(morningStep - hourJump), 12.0 / 60) << i;
        EXPECT_LT(std::abs(eveningStep - hourJump), 12.0 / 60) << i;
        latest = std::max(latest, *year[i].evening);
    }
    EXPECT_GT(latest, 24.0);
}

// At the poles the hour angle means nothing: the latitude is held at 89.9
// degrees, and midsummer and midwinter have no twilight there.
TEST(TrueTwilight, PolesGiveNoTwilightAtTheSolstices)
{
    for (const double latitude : {90.0, -90.0}) {
        for (const TableDate date : {TableDate{2009, 6, 21}, TableDate{2009, 12, 21}}) {
            const TrueTwilight t = ComputeTrueTwilight({0.0, latitude, 0, false}, {date}).front();
            EXPECT_FALSE(t.morning || t.evening) << latitude << " " << date.month;
        }
    }
}

// At 89.95 and 90 degrees the times of 89.9 were given for the typed
// latitude; now no place beyond the limit gets a time of another place.
TEST(TrueTwilight, PolesBeyondTheLimitGetNoTimeOfAnotherPlace)
{
    const std::vector<TableDate> days = {{2024, 3, 5}, {2024, 9, 25}, {2024, 12, 21}};
    for (const double latitude : {89.95, 90.0, -89.999, -90.0}) {
        EXPECT_FALSE(TrueTwilightComputable(latitude));
        ASSERT_TRUE(TrueTwilightRefusal(latitude).has_value());
        for (const TrueTwilight& t : ComputeTrueTwilight(TruePlace{0.0, latitude, 0, false}, days))
            EXPECT_FALSE(t.morning || t.evening) << latitude;
    }
    EXPECT_TRUE(TrueTwilightComputable(89.9));
    EXPECT_FALSE(TrueTwilightRefusal(-89.9).has_value());
    // 89.9 itself still has its crossing on 2024-03-05 (sun near the horizon).
    const TrueTwilight at899 = ComputeTrueTwilight(TruePlace{0.0, 89.9, 0, false}, {days[0]}).front();
    EXPECT_TRUE(at899.morning || at899.evening);
}

} // namespace
