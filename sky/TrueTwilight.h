#pragma once
// The true civil twilight: the moments when the sun's centre stands 6 degrees
// below the geometric horizon of the exact place (decimal degrees, no
// refraction), from the sun's apparent position by the IAU models of ERFA, in
// the clock time the table uses. A second look beside the device's method,
// which works from whole degrees and a short closed formula.

#include "schedule/DayDetails.h"
#include "schedule/Schedule.h"

#include <optional>
#include <string>
#include <vector>

// The place and clock of the true twilight.
struct TruePlace
{
    double longitude = 0.0;   // decimal degrees, east positive, -180..180
    double latitude = 0.0;    // decimal degrees, north positive, -90..90
    int timeZone = 0;         // whole hours ahead of UTC in standard time
    bool summerTime = false;  // one hour more on the dates the table counts as summer time
};

// One day's true twilight in the clock time of its date, in hours from the
// date's 00:00 (summer hour included). The twilight of a date belongs to the
// sun's transit nearest the place's mean noon of that date, as the device's
// does: the morning is the rise through -6 degrees before that transit, the
// evening the set after it, each within half a day. A time below 0 or from 24
// on lies on the day before or after (short summer nights far north or south).
// None: the sun does not cross -6 degrees in that half of the day (it stays
// above, or below, all the time).
struct TrueTwilight
{
    std::optional<double> morning;
    std::optional<double> evening;
};

// Beyond this latitude, north or south, the true twilight is not computed:
// so close to a pole the sun's hour angle no longer divides a day into a
// morning and an evening, and no day rule would match the table's.
inline constexpr double kTrueTwilightLatitudeLimit = 89.9;

// Whether the true twilight is computed at `latitude` (decimal degrees).
bool TrueTwilightComputable(double latitude);

// Why a look at the true twilight (check, comparison, true curve) is refused
// at `latitude`, in German; nullopt when it can be computed there.
std::optional<std::string> TrueTwilightRefusal(double latitude);

// The true twilight of each date, in the order given. Dates 1900-01-01 to
// 2099-12-31; at a latitude that is not computable (TrueTwilightComputable)
// no date has a time: nothing is computed for another place. The sun's
// position is computed every four days (on a grid fixed in time, so a date
// gives the same times in any list of dates) and interpolated; a year of
// dates takes a few milliseconds.
std::vector<TrueTwilight> ComputeTrueTwilight(const TruePlace& place, const std::vector<TableDate>& dates);

// The same for several places at once, one list per place: the sun's
// position is computed once for all of them.
std::vector<std::vector<TrueTwilight>> ComputeTrueTwilight(const std::vector<TruePlace>& places,
                                                         const std::vector<TableDate>& dates);

// The inputs of a look beside the table: the table's own inputs, with the
// place in whole degrees as the device computes, and the place as it was
// typed, with its decimals.
struct SkyInput
{
    ScheduleInput table;
    double longitude = 0.0;  // as typed: decimal degrees, east positive
    double latitude = 0.0;   // as typed: decimal degrees, north positive
};

// A SkyInput for `table` whose typed place is the given decimal degrees.
// Use the numbers the place fields hold (e.g. 6.950 and 51.500); their whole
// degrees, cut toward zero, are the table's.
SkyInput SkyInputOf(const ScheduleInput& table, double typedLongitude, double typedLatitude);

// A SkyInput whose typed place is the table's whole degrees (a gazetteer place).
SkyInput SkyInputOf(const ScheduleInput& table);

// The true place and clock of `input`: its typed position, the table's time
// zone and summer-time switch.
TruePlace TruePlaceOf(const SkyInput& input);

// The true twilight for each row of the table of `input`, in row order: the
// data for drawing the true curves beside the table's (hours from the row
// date's 00:00; outside 0..24 or none as above).
std::vector<TrueTwilight> TrueTwilightOfRows(const SkyInput& input);
