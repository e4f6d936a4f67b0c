#include "core/TwilightCalc.h"

#include <cmath>
#include <numbers>

CTwilightCalc theTwilightCalc;

namespace {

// The constants of the twilight method. Each is the very double the method has
// always computed with: the static_assert under each pins its bits, so that no
// edit here can move a minute of any table. Where a constant has a plain
// derivation that yields exactly those bits, it is written as that derivation.

// Angles and time units.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
static_assert(kTwoPi == 6.283185307179586);
constexpr double kInvTwoPi = 1.0 / (2.0 * std::numbers::pi);
static_assert(kInvTwoPi == 0.15915494309189535);
// The quadrant corrections and the hour-angle conversion use this
// seven-decimal value of pi, not pi itself; the minutes depend on it.
constexpr double kPi7 = 3.1415926;
static_assert(kPi7 == 3.1415926);
constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
static_assert(kDegreesToRadians == 0.017453292519943295);
constexpr double kRadiansToHours = 12.0 / std::numbers::pi;
static_assert(kRadiansToHours == 3.819718634205488);
constexpr double kHoursToRadians = std::numbers::pi / 12.0;
static_assert(kHoursToRadians == 0.2617993877991494);
constexpr double kArcsecondsToDegrees = 1.0 / 3600.0;
static_assert(kArcsecondsToDegrees == 0.0002777777777777778);
constexpr double kArcsecondsToTurns = 1.0 / 1296000.0;
static_assert(kArcsecondsToTurns == 7.716049382716049e-07);
// Degrees of longitude to hours: 15 degrees make an hour.
constexpr double kLongitudeDegreesToHours = 1.0 / 15.0;
static_assert(kLongitudeDegreesToHours == 0.06666666666666667);
constexpr double kNoonHours = 12.0;
static_assert(kNoonHours == 12.0);
constexpr double kHoursPerDay = 24.0;
static_assert(kHoursPerDay == 24.0);
// The equation of time is brought into -12..12 hours.
constexpr double kHalfDayHours = 12.0;
static_assert(kHalfDayHours == 12.0);
// Added before cutting, to round the minute to the nearest.
constexpr double kRoundingHalf = 0.5;
static_assert(kRoundingHalf == 0.5);

// The day number: the Modified Julian Date of 0h UT, then days from
// 2000-01-01 12:00 UT (J2000) to 12:00 UT of the date, in Julian centuries.
constexpr long kDaysPerYear = 365L;
static_assert(kDaysPerYear == 365L);
constexpr long kMjdOffsetDays = 679004L;
static_assert(kMjdOffsetDays == 679004L);
constexpr double kMonthLengthFactor = 30.6001;
static_assert(kMonthLengthFactor == 30.6001);
constexpr double kMjdToJd = 2400000.5;
static_assert(kMjdToJd == 2400000.5);
constexpr double kMidnightToNoonDays = 0.5;
static_assert(kMidnightToNoonDays == 0.5);
constexpr double kJ2000Jd = 2451545.0;
static_assert(kJ2000Jd == 2451545.0);
constexpr double kCenturiesPerDay = 1.0 / 36525.0;
static_assert(kCenturiesPerDay == 2.7378507871321012e-05);

// Mean right ascension of the sun in hours: a cubic in Julian centuries.
constexpr double kMeanRaHours0 = 18.71506921;
static_assert(kMeanRaHours0 == 18.71506921);
constexpr double kMeanRaHours1 = 2400.0513369;
static_assert(kMeanRaHours1 == 2400.0513369);
constexpr double kMeanRaHours2 = 2.5862e-05;
static_assert(kMeanRaHours2 == 2.5862e-05);
constexpr double kMeanRaHours3 = 1.72e-09;
static_assert(kMeanRaHours3 == 1.72e-09);

// Mean anomaly in turns at J2000 and its motion per Julian century.
constexpr double kMeanAnomalyTurns0 = 0.993133;
static_assert(kMeanAnomalyTurns0 == 0.993133);
constexpr double kMeanAnomalyTurns1 = 99.997361;
static_assert(kMeanAnomalyTurns1 == 99.997361);

// Ecliptic longitude: longitude of the perigee in turns, the two terms of the
// equation of the centre and the precession per century, in arcseconds.
constexpr double kPerigeeLongitudeTurns = 0.7859453;
static_assert(kPerigeeLongitudeTurns == 0.7859453);
constexpr double kCentreArcseconds1 = 6893.0;
static_assert(kCentreArcseconds1 == 6893.0);
constexpr double kCentreArcseconds2 = 72.0;
static_assert(kCentreArcseconds2 == 72.0);
constexpr double kPrecessionArcseconds = 6191.2;
static_assert(kPrecessionArcseconds == 6191.2);

// Obliquity of the ecliptic: degrees at J2000, then arcseconds per century,
// per century squared and per century cubed.
constexpr double kObliquityDegrees0 = 23.43929111;
static_assert(kObliquityDegrees0 == 23.43929111);
constexpr double kObliquityArcseconds1 = 46.815;
static_assert(kObliquityArcseconds1 == 46.815);
constexpr double kObliquityArcseconds2 = 0.00059;
static_assert(kObliquityArcseconds2 == 0.00059);
constexpr double kObliquityArcseconds3 = 0.001813;
static_assert(kObliquityArcseconds3 == 0.001813);

// Mean solar to sidereal time, for the equation of time.
constexpr double kSolarToSidereal = 1.0027379;
static_assert(kSolarToSidereal == 1.0027379);

// Civil twilight: the sun's centre 6 degrees below the horizon.
constexpr double kTwilightAltitude = -6.0 * kDegreesToRadians;
static_assert(kTwilightAltitude == -0.10471975511965978);
// Half the arc from radians to hours with the seven-decimal pi.
constexpr double kArcRadiansToHours = 12.0 / kPi7;
static_assert(kArcRadiansToHours == 3.8197186993628645);

// The clock: a result lies within 00:00..23:59.
constexpr int kMinutesPerHour = 60;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
// Added to both times on summer-time dates when the switch is on.
constexpr int kSummerHours = 1;

// Cuts toward zero, like std::trunc for every value this computation meets
// (far below 2^63), but without a library call on plain x86-64.
double Trunc(double x)
{
    return double(static_cast<long long>(x));
}

// Angle reduced to [0, 2 pi).
double Reduce(double x)
{
    double r = x - kTwoPi * Trunc(x * kInvTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    return r;
}

double Clamp1(double x)
{
    if (x < -1.0)
        return -1.0;
    if (x > 1.0)
        return 1.0;
    return x;
}

// Splits a clock time in hours into whole hours and rounded minutes. Negative
// times give 0 for both; the minute may come out as 60 (carried later).
void SplitHours(double t, std::uint8_t& hour, std::uint8_t& minute)
{
    const double whole = Trunc(t);
    const double minutes = Trunc((t - whole) * kMinutesPerHour + kRoundingHalf);
    minute = minutes < 0.0 ? 0 : static_cast<std::uint8_t>(minutes);
    hour = t < 0.0 ? 0 : static_cast<std::uint8_t>(whole);
}

// Carries a minute of 60 into the hour and holds the time at 23:59 at most.
void Normalise(std::uint8_t& hour, std::uint8_t& minute)
{
    if (minute > kLastMinute) {
        hour = static_cast<std::uint8_t>(hour + minute / kMinutesPerHour);
        minute = static_cast<std::uint8_t>(minute % kMinutesPerHour);
    }
    if (hour > kLastHour) {
        hour = kLastHour;
        minute = kLastMinute;
    }
}

} // namespace

std::uint8_t CTwilightCalc::DaysInMonth(std::uint8_t month, std::uint32_t year)
{
    if (month == 2) {
        const bool leap = (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
        return leap ? 29 : 28;
    }
    if (month > 12)
        return 1;
    if (month < 8)
        return (month % 2 == 1) ? 31 : 30;
    return (month % 2 == 0) ? 31 : 30;
}

std::uint8_t CTwilightCalc::DayOfWeek(std::uint32_t day, std::uint32_t month, std::uint32_t year)
{
    std::uint32_t m = 0;
    std::uint32_t y = 0;
    if (month > 2) {
        m = month - 2;
        y = year;
    } else {
        m = month + 10;
        y = year - 1;
    }
    return static_cast<std::uint8_t>((day + (13 * m - 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7);
}

bool CTwilightCalc::IsSummerTime(const CalcDate& date)
{
    if (date.month < 3 || date.month > 10)
        return false;
    if (date.month >= 4 && date.month <= 9)
        return true;
    const bool march = date.month == 3;
    if (date.day < 25)
        return !march;
    if (date.dayOfWeek != 0) {
        // Day of the month of the Sunday after this day.
        const int nextSunday = int(date.day) - int(date.dayOfWeek) + 7;
        return march ? nextSunday >= 32 : nextSunday < 32;
    }
    // This day is the changeover Sunday; the switch happens at 02:00.
    return march ? date.hour >= 2 : date.hour < 2;
}

void CTwilightCalc::SetSummerTime(std::int32_t summerTime)
{
    m_bSummerTime = summerTime;
}

void CTwilightCalc::ComputeTwilight(CalcDate& date)
{
    date.dayOfWeek = DayOfWeek(date.day, date.month, date.year);

    // Days and Julian centuries from 2000-01-01 12:00 UT to 12:00 UT of the date.
    int y = date.year;
    int mo = date.month;
    if (mo == 1 || mo == 2) {
        y -= 1;
        mo += 12;
    }
    const long g = y / 400 - y / 100 + y / 4;
    const long mjd = kDaysPerYear * y - kMjdOffsetDays + g + static_cast<long>(kMonthLengthFactor * (mo + 1)) + date.day;
    const double d = (double(mjd) + kMjdToJd) + kMidnightToNoonDays - kJ2000Jd;
    const double t = d * kCenturiesPerDay;

    // Mean right ascension in hours, mean anomaly and ecliptic longitude in radians.
    const double s = ((kMeanRaHours2 - kMeanRaHours3 * t) * t + kMeanRaHours1) * t + kMeanRaHours0;
    const double m = Reduce(kTwoPi * (kMeanAnomalyTurns0 + kMeanAnomalyTurns1 * t));
    // The bracketed sum is in arcseconds; the factor turns arcseconds into turns.
    const double l = Reduce(kTwoPi * (kPerigeeLongitudeTurns + m * kInvTwoPi
                                      + (kCentreArcseconds2 * std::sin(2.0 * m) + kCentreArcseconds1 * std::sin(m)
                                         + kPrecessionArcseconds * t)
                                            * kArcsecondsToTurns));
    const double eps = (kObliquityDegrees0
                        + (kObliquityArcseconds3 * t * t * t - (kObliquityArcseconds1 * t + kObliquityArcseconds2 * t * t))
                              * kArcsecondsToDegrees)
                       * kDegreesToRadians;

    // True right ascension in hours, brought into the quadrant of l.
    double alpha = std::atan(std::tan(l) * std::cos(eps));
    if (alpha < 0.0)
        alpha += kPi7;
    if (l > kPi7)
        alpha += kPi7;
    const double alphaHours = alpha * kRadiansToHours;

    const double decl = std::asin(Clamp1(std::sin(l) * std::sin(eps)));

    // Equation of time in hours.
    const double meanHours = Reduce(s * kHoursToRadians) * kRadiansToHours;
    double delta = meanHours - alphaHours;
    if (delta < -kHalfDayHours)
        delta += kHoursPerDay;
    if (delta > kHalfDayHours)
        delta -= kHoursPerDay;
    const double e = delta * kSolarToSidereal;

    // Half the arc between the two moments of -6 degrees altitude, in hours.
    // The latitude stays the same through a whole table: its sine and cosine
    // are kept until it changes.
    if (m_nLatitude != m_nCachedLatitude || !m_bLatitudeCached) {
        const double phi = m_nLatitude * kDegreesToRadians;
        m_sinLatitude = std::sin(phi);
        m_cosLatitude = std::cos(phi);
        m_nCachedLatitude = m_nLatitude;
        m_bLatitudeCached = true;
    }
    // Beyond -1 the sun never sinks 6 degrees below the horizon that day, beyond 1
    // it never rises to -6 degrees; the clamp turns both into a result.
    const double x = (std::sin(kTwilightAltitude) - m_sinLatitude * std::sin(decl)) / (m_cosLatitude * std::cos(decl));
    m_dayKind = x < -1.0 ? TwilightDayKind::NoDarkness : x > 1.0 ? TwilightDayKind::NoTwilight : TwilightDayKind::Normal;
    const double halfArc = std::acos(Clamp1(x)) * kArcRadiansToHours;

    const double lambda = m_nLongitude * kLongitudeDegreesToHours;
    const double zone = m_nTimeZone;
    const double morning = kNoonHours - halfArc - e - lambda + zone;
    const double evening = halfArc + kNoonHours - e - lambda + zone;

    TwilightResult r;
    SplitHours(morning, r.morningHour, r.morningMinute);
    SplitHours(evening, r.eveningHour, r.eveningMinute);

    if (m_bSummerTime != 0 && IsSummerTime(date)) {
        r.morningHour = static_cast<std::uint8_t>(r.morningHour + kSummerHours);
        r.eveningHour = static_cast<std::uint8_t>(r.eveningHour + kSummerHours);
    }
    Normalise(r.morningHour, r.morningMinute);
    Normalise(r.eveningHour, r.eveningMinute);
    m_result = r;
}
