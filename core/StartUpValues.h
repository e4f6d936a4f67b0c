#pragma once
// The inputs the program starts with, written once. The dialog sets its
// controls to them at start-up, crepulo-cli takes them as its defaults and the
// calculator's own start values are the same, so that a table made without any
// option equals the dialog's first table.

namespace startup {

// The place: "Deutschland" (country 0), its place list at "PLZ=46".
inline constexpr int kCountry = 0;
inline constexpr int kPlacePosition = 46;
// That place in whole units, as the gazetteer gives it.
inline constexpr int kLongitude = 6;  // degrees, east positive
inline constexpr int kLatitude = 51;  // degrees, north positive
inline constexpr int kTimeZone = 1;   // hours ahead of UTC in standard time

inline constexpr bool kSummerTime = true;

inline constexpr int kMorningOffsetMinutes = 0;
inline constexpr int kEveningOffsetMinutes = 0;
// "Nicht vor" 00:00 and "Nicht nach" 23:59: neither limit changes a time.
inline constexpr int kNotBeforeHour = 0;
inline constexpr int kNotBeforeMinute = 0;
inline constexpr int kNotAfterHour = 23;
inline constexpr int kNotAfterMinute = 59;

// The years the year list offers; today's year outside them starts at the
// nearer end.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2099;

// The month list's entries, January first.
inline constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                                "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

// The year shown at start-up for the current year `year`.
constexpr int StartYear(int year)
{
    return year < kFirstYear ? kFirstYear : year > kLastYear ? kLastYear : year;
}

} // namespace startup
