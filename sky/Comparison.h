#pragma once
// The table beside the true twilight: for each day the device's morning and
// evening (the table's times), the true times at the typed place in the same
// clock time, and the difference; a summary per twilight; and the renderings
// as German text, JSON and CSV.
//
// Difference = true time minus the table's time, in minutes with one decimal:
// positive when the true twilight comes later than the table says.

#include "sky/TrueTwilight.h"

#include <optional>
#include <string>
#include <vector>

struct ComparisonRow
{
    TableDate date;
    ClockTime morning;  // the table's time
    ClockTime evening;
    // The true times in seconds from the date's 00:00, rounded to the second;
    // below 0 or from 86400 on: on the day before or after. None: no event.
    std::optional<int> trueMorningSeconds;
    std::optional<int> trueEveningSeconds;
    // True minus table in tenths of a minute, from the rounded true time; none
    // when there is no true time.
    std::optional<int> morningDifferenceTenths;
    std::optional<int> eveningDifferenceTenths;
};

// The differences of one twilight over the days that have both times.
struct DifferenceSummary
{
    int days = 0;               // 0: none of the values below is meaningful
    int smallestTenths = 0;     // most negative difference
    int largestTenths = 0;      // most positive difference
    int meanTenths = 0;         // mean of the differences, rounded
};

struct Comparison
{
    SkyInput input;
    std::vector<ComparisonRow> rows;
    DifferenceSummary morning;
    DifferenceSummary evening;
};

// Builds the table of `input` (with a calculator of its own; the program's
// global one is not touched) and sets the true twilight beside each row.
Comparison CompareWithTrueTwilight(const SkyInput& input);

// A true time as "HH:MM:SS", marked " (Vortag)" or " (Folgetag)" when it
// lies on the day before or after; "–" for none.
std::string TrueTimeText(std::optional<int> seconds);

// A difference in minutes with one decimal and its sign ("+1.2"); "–" for none.
std::string DifferenceText(std::optional<int> tenths);

// "kleinste +0.8, größte +1.3, Mittel +1.0 (365 Tage)", or
// "keine Tage mit beiden Zeiten".
std::string SummaryText(const DifferenceSummary& summary);

// "Länge 6.950°, Breite 51.500°, Zeitzone 1, Sommerzeit ein; die Tabelle
// rechnet mit Länge 6°, Breite 51°.": the place compared, as typed and as the
// table takes it.
std::string ComparisonPlaceText(const SkyInput& input);

// What the differences mean, and the heading of their summary.
inline constexpr const char* kDifferenceSentence =
    "Differenz: wahre Zeit minus Tabelle in Minuten (positiv: die wahre Dämmerung kommt später).";
inline constexpr const char* kSummaryHeading = "Zusammenfassung (Minuten, wahre Zeit minus Tabelle):";

// German text for a terminal or a window: a heading with the place, one line
// per day, the summary. Days without a true time show "–"; a true time on the
// day before or after is marked "(Vortag)" or "(Folgetag)".
std::string ComparisonText(const Comparison& comparison);

// {"rows": [{"date", "morning", "trueMorning", "morningDifference", "evening",
// "trueEvening", "eveningDifference"}], "summary": {"morning": {"days",
// "smallest", "largest", "mean"}, "evening": {...}}}: true times "HH:MM:SS" or
// null, differences in minutes with one decimal or null. One row a line.
std::string ComparisonJson(const Comparison& comparison);

// RFC 4180 CSV with CR LF line ends: a heading line with the JSON row keys,
// then one line per day; an empty field where there is no true time.
std::string ComparisonCsv(const Comparison& comparison);
