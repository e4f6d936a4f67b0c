#include "sky/TrueTwilight.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
constexpr double kHoursPerDay = 24.0;
constexpr double kSecondsPerDay = 86400.0;

// Civil twilight: the sun's centre 6 degrees below the horizon.
constexpr double kTwilightAltitude = -6.0 * kDegreesToRadians;
// The sun's equatorial horizontal parallax at one astronomical unit (8.794 arcseconds).
constexpr double kSolarParallaxAtOneAu = 8.794143 * ERFA_DAS2R;
// How closely the moments are found, in days (about 1 ms).
constexpr double kTimeTolerance = 1e-8;
constexpr int kMaxIterations = 60;

// TT - UT in seconds for a decimal year, by the polynomials of Espenak and
// Meeus (NASA, 2006) for 1900..2150. Its error moves a twilight by far less
// than a second: the sun moves 2.5 arcseconds in a minute of time.
double DeltaTSeconds(double year)
{
    const double y = std::clamp(year, 1900.0, 2150.0);
    if (y < 1920.0) {
        const double t = y - 1900.0;
        return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
    }
    if (y < 1941.0) {
        const double t = y - 1920.0;
        return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
    }
    if (y < 1961.0) {
        const double t = y - 1950.0;
        return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
    }
    if (y < 1986.0) {
        const double t = y - 1975.0;
        return 45.45 + t * (1.067 + t * (-1.0 / 260.0 - t / 718.0));
    }
    if (y < 2005.0) {
        const double t = y - 2000.0;
        return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
    }
    if (y < 2050.0) {
        const double t = y - 2000.0;
        return 62.92 + t * (0.32217 + t * 0.005589);
    }
    const double u = (y - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
}

// Modified Julian Date of 0h UT of a Gregorian date.
long ModifiedJulianDay(int year, int month, int day)
{
    double djm0 = 0.0;
    double djm = 0.0;
    eraCal2jd(year, month, day, &djm0, &djm);
    return std::lround(djm);
}

// Where the sun stands at 0h UT of one day: apparent right ascension and
// declination (true equator and equinox of date), its distance, and what the
// sidereal time needs: the equation of the equinoxes and TT - UT.
struct SunSample
{
    double rightAscension = 0.0;      // radians
    double declination = 0.0;         // radians
    double distanceAu = 1.0;
    double equationOfEquinoxes = 0.0; // radians
    double ttMinusUtDays = 0.0;
};

SunSample SampleSun(long mjd)
{
    const double ut = double(mjd);
    int year = 0;
    int month = 0;
    int day = 0;
    double fraction = 0.0;
    eraJd2cal(ERFA_DJM0, ut, &year, &month, &day, &fraction);
    SunSample s;
    s.ttMinusUtDays = DeltaTSeconds(year + (month - 0.5) / 12.0) / kSecondsPerDay;
    const double tt = ut + s.ttMinusUtDays;

    // The sun as seen from the earth's centre: the earth's heliocentric
    // position reversed (the sun's own motion during the light time is a few
    // kilometres), turned by the annual aberration of the moving earth.
    double heliocentric[2][3];
    double barycentric[2][3];
    eraEpv00(ERFA_DJM0, tt, heliocentric, barycentric);
    double toSun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
    double direction[3];
    eraPn(toSun, &s.distanceAu, direction);
    double velocity[3];
    eraSxp(ERFA_AULT / ERFA_DAYSEC, barycentric[1], velocity);  // in units of the speed of light
    const double bm1 = std::sqrt(1.0 - eraPdp(velocity, velocity));
    double apparent[3];
    eraAb(direction, velocity, s.distanceAu, bm1, apparent);

    // Into the true equator and equinox of the date (IAU 2000B nutation).
    double dpsi = 0.0;
    double deps = 0.0;
    double epsa = 0.0;
    double rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
    eraPn00b(ERFA_DJM0, tt, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
    double ofDate[3];
    eraRxp(rbpn, apparent, ofDate);
    eraC2s(ofDate, &s.rightAscension, &s.declination);
    s.equationOfEquinoxes = eraEe00(ERFA_DJM0, tt, epsa, dpsi);
    return s;
}

// An angle brought within (-pi, pi].
double Wrap(double a)
{
    a = std::remainder(a, kTwoPi);
    return a <= -kPi ? a + kTwoPi : a;
}

// The sun over a span of days: a sample every four days (the earth's position
// is the costly part) and, from them, its place at any moment by cubic
// interpolation between the four nearest samples. The fastest wobbles it
// smooths, the earth's monthly swing around the earth-moon centre and the
// fortnightly nutation, lose about a tenth of an arcsecond that way; against
// a sample every day that moves no twilight by more than a quarter second.
class SunTrack
{
public:
    static constexpr long kSampleDays = 4;

    // Samples for the moments from `firstMjd` to `lastMjd` (0h UT). They lie
    // on a grid fixed to MJD 0, not to the span: a moment is interpolated from
    // the same samples whatever period it belongs to, so a date's twilight is
    // the same in a day, a month and a year.
    SunTrack(long firstMjd, long lastMjd)
        : m_firstMjd(FloorToGrid(firstMjd - 2 * kSampleDays)),
          m_samples(std::size_t((lastMjd - m_firstMjd + kSampleDays - 1) / kSampleDays + 3))
    {
    }

    struct Position
    {
        double hourAngle;    // radians, at Greenwich plus the longitude
        double declination;  // radians
        double parallax;     // horizontal parallax, radians
    };

    // The sun at `mjd` (UT, fractional days) seen from `longitude` (radians, east positive).
    Position At(double mjd, double longitude)
    {
        // A search never leaves its day by much; should one stray, it is held
        // where samples are.
        const double last = double(m_samples.size() - 3);
        const double u = std::clamp((mjd - double(m_firstMjd)) / kSampleDays, 1.0, last);
        mjd = double(m_firstMjd) + u * kSampleDays;
        const long base = long(std::floor(u));
        const double f = u - double(base);
        const std::array<const SunSample*, 4> s = {&Sample(base - 1), &Sample(base), &Sample(base + 1),
                                                   &Sample(base + 2)};
        // Lagrange weights for the samples at -1, 0, 1, 2 steps.
        const std::array<double, 4> w = {-f * (f - 1.0) * (f - 2.0) / 6.0, (f + 1.0) * (f - 1.0) * (f - 2.0) / 2.0,
                                         -(f + 1.0) * f * (f - 2.0) / 2.0, (f + 1.0) * f * (f - 1.0) / 6.0};
        const double ra0 = s[1]->rightAscension;
        double ra = ra0;
        double declination = 0.0;
        double distance = 0.0;
        double equationOfEquinoxes = 0.0;
        for (std::size_t i = 0; i < 4; ++i) {
            ra += w[i] * Wrap(s[i]->rightAscension - ra0);
            declination += w[i] * s[i]->declination;
            distance += w[i] * s[i]->distanceAu;
            equationOfEquinoxes += w[i] * s[i]->equationOfEquinoxes;
        }
        const double tt = mjd + s[1]->ttMinusUtDays;
        const double sidereal = eraGmst00(ERFA_DJM0, mjd, ERFA_DJM0, tt) + equationOfEquinoxes;
        return {Wrap(sidereal + longitude - ra), declination, kSolarParallaxAtOneAu / distance};
    }

private:
    static long FloorToGrid(long mjd)
    {
        const long remainder = mjd % kSampleDays;
        return mjd - (remainder < 0 ? remainder + kSampleDays : remainder);
    }

    const SunSample& Sample(long index)
    {
        std::optional<SunSample>& slot = m_samples[std::size_t(index)];
        if (!slot)
            slot = SampleSun(m_firstMjd + index * kSampleDays);
        return *slot;
    }

    long m_firstMjd;
    std::vector<std::optional<SunSample>> m_samples;
};

// The sun's altitude (radians) at a place, seen from its surface: the
// geocentric altitude less the parallax.
struct Observer
{
    double longitude;  // radians, east positive
    double sinLatitude;
    double cosLatitude;

    double Altitude(const SunTrack::Position& p) const
    {
        const double sinAltitude = sinLatitude * std::sin(p.declination)
                                   + cosLatitude * std::cos(p.declination) * std::cos(p.hourAngle);
        const double geocentric = std::asin(std::clamp(sinAltitude, -1.0, 1.0));
        return geocentric - p.parallax * std::cos(geocentric);
    }
};

// The moment near `mjd` when the sun's hour angle is `target` (0: the upper
// transit, pi: the lower), found by stepping the hour angle at the sun's rate.
double MomentOfHourAngle(SunTrack& track, const Observer& o, double mjd, double target)
{
    for (int i = 0; i < kMaxIterations; ++i) {
        const double step = Wrap(target - track.At(mjd, o.longitude).hourAngle) / kTwoPi;
        mjd += step;
        if (std::abs(step) < kTimeTolerance)
            break;
    }
    return mjd;
}

// The moment between `lo` and `hi` where the altitude passes the twilight
// altitude, when it lies below it at `lo` and above at `hi` (a morning) or the
// other way round (an evening): Newton's steps from `guess`, held inside the
// shrinking bracket by bisection.
double Crossing(SunTrack& track, const Observer& o, double lo, double hi, bool belowAtLo, double guess)
{
    double t = guess > lo && guess < hi ? guess : 0.5 * (lo + hi);
    for (int i = 0; i < kMaxIterations; ++i) {
        const SunTrack::Position p = track.At(t, o.longitude);
        const double altitude = o.Altitude(p);
        const double excess = altitude - kTwilightAltitude;
        if ((excess < 0.0) == belowAtLo)
            lo = t;
        else
            hi = t;
        // The altitude changes by cos(lat) cos(dec) sin(H) / cos(alt) per radian
        // of hour angle, and the hour angle by a turn a day.
        const double rate = -o.cosLatitude * std::cos(p.declination) * std::sin(p.hourAngle) * kTwoPi
                            / std::cos(altitude);
        double next = rate != 0.0 ? t - excess / rate : lo;
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        const bool done = std::abs(next - t) < kTimeTolerance || hi - lo < kTimeTolerance;
        t = next;
        if (done)
            break;
    }
    return t;
}

struct UtTwilight
{
    std::optional<double> morning;  // MJD, UT
    std::optional<double> evening;
};

UtTwilight TwilightAroundNoon(SunTrack& track, const Observer& o, long mjd)
{
    const double meanNoon = double(mjd) + 0.5 - o.longitude / kTwoPi;
    const double transit = MomentOfHourAngle(track, o, meanNoon, 0.0);
    const double lowerBefore = MomentOfHourAngle(track, o, transit - 0.5, kPi);
    const double lowerAfter = MomentOfHourAngle(track, o, transit + 0.5, kPi);

    auto altitude = [&](double t) { return o.Altitude(track.At(t, o.longitude)); };
    UtTwilight result;
    if (altitude(transit) < kTwilightAltitude)
        return result;  // the sun stays below -6 degrees all day

    // First guesses: the hour angle of the twilight at the transit's declination.
    const double declination = track.At(transit, o.longitude).declination;
    const double cosHourAngle = (std::sin(kTwilightAltitude) - o.sinLatitude * std::sin(declination))
                                / (o.cosLatitude * std::cos(declination));
    const double halfArc = std::acos(std::clamp(cosHourAngle, -1.0, 1.0)) / kTwoPi;  // days
    if (altitude(lowerBefore) < kTwilightAltitude)
        result.morning = Crossing(track, o, lowerBefore, transit, true, transit - halfArc);
    if (altitude(lowerAfter) < kTwilightAltitude)
        result.evening = Crossing(track, o, transit, lowerAfter, false, transit + halfArc);
    return result;
}

} // namespace

bool TrueTwilightComputable(double latitude)
{
    return std::abs(latitude) <= kTrueTwilightLatitudeLimit;
}

std::optional<std::string> TrueTwilightRefusal(double latitude)
{
    if (TrueTwilightComputable(latitude))
        return std::nullopt;
    return "Die wahre Dämmerung wird nur bis 89.9° nördlicher oder südlicher Breite berechnet, nicht für Breite "
           + FormatThreeDecimals(latitude) + "°: so nah am Pol teilt der Sonnenstand den Tag nicht mehr in Morgen "
             "und Abend.";
}

std::vector<std::vector<TrueTwilight>> ComputeTrueTwilight(const std::vector<TruePlace>& places,
                                                         const std::vector<TableDate>& dates)
{
    std::vector<std::vector<TrueTwilight>> result(places.size(), std::vector<TrueTwilight>(dates.size()));
    if (dates.empty())
        return result;

    std::vector<long> days(dates.size());
    std::vector<int> summerHours(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const TableDate& d = dates[i];
        days[i] = ModifiedJulianDay(d.year, d.month, d.day);
        summerHours[i] = SummerHourOnDate(d) ? 1 : 0;
    }
    const auto [first, last] = std::minmax_element(days.begin(), days.end());
    // The events of a day lie within a day of its noon.
    SunTrack track(*first - 1, *last + 2);

    for (std::size_t p = 0; p < places.size(); ++p) {
        const TruePlace& place = places[p];
        if (!TrueTwilightComputable(place.latitude))
            continue;
        const double latitude = place.latitude * kDegreesToRadians;
        const Observer observer{place.longitude * kDegreesToRadians, std::sin(latitude), std::cos(latitude)};
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const UtTwilight ut = TwilightAroundNoon(track, observer, days[i]);
            const double clockOffset = double(place.timeZone + (place.summerTime ? summerHours[i] : 0));
            auto clockHours = [&](double mjd) { return (mjd - double(days[i])) * kHoursPerDay + clockOffset; };
            if (ut.morning)
                result[p][i].morning = clockHours(*ut.morning);
            if (ut.evening)
                result[p][i].evening = clockHours(*ut.evening);
        }
    }
    return result;
}

std::vector<TrueTwilight> ComputeTrueTwilight(const TruePlace& place, const std::vector<TableDate>& dates)
{
    return std::move(ComputeTrueTwilight(std::vector<TruePlace>{place}, dates).front());
}

SkyInput SkyInputOf(const ScheduleInput& table, double typedLongitude, double typedLatitude)
{
    return {table, typedLongitude, typedLatitude};
}

SkyInput SkyInputOf(const ScheduleInput& table)
{
    return {table, double(table.longitude), double(table.latitude)};
}

TruePlace TruePlaceOf(const SkyInput& input)
{
    return {input.longitude, input.latitude, input.table.timeZone, input.table.summerTime};
}

std::vector<TrueTwilight> TrueTwilightOfRows(const SkyInput& input)
{
    return ComputeTrueTwilight(TruePlaceOf(input), DaysOfPeriod(input.table));
}
