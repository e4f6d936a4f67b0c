/*
 * Builds the schedule rows with a local calculator and pairs them by row index with the true
 * twilight computed for the same input. For each event it stores the true time rounded to the
 * second and its difference from the table cell in tenths of a minute. SummaryBuilder accumulates
 * each twilight over the days that have both times, and the text, JSON and CSV renderers then read
 * only the finished Comparison. A missing true time stays an empty optional all the way through
 * and becomes "–", null or an empty field.
 */
#include "sky/Comparison.h"

#include "schedule/Formats.h"
#include "schedule/NumberText.h"
#include "sky/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 3600.0;

// Seconds from 00:00 of a table time.
int CellSeconds(ClockTime t)
{
    // For 05:43 this is (5 * 60 + 43) * 60 = 20580 seconds.
    return (t.hour * kSecondsPerMinute + t.minute) * kSecondsPerMinute;
}

// Keeps the sum in exact seconds, so the mean is rounded once at the end and not built from
// already rounded tenths.
struct SummaryBuilder
{
    DifferenceSummary summary;
    long long sumSeconds = 0;

    void Add(int differenceSeconds, int tenths)
    {
        // The first value seeds both extremes, so the zero defaults never win a comparison.
        if (summary.days == 0) {
            summary.smallestTenths = tenths;
            summary.largestTenths = tenths;
        }
        summary.smallestTenths = std::min(summary.smallestTenths, tenths);
        summary.largestTenths = std::max(summary.largestTenths, tenths);
        sumSeconds += differenceSeconds;
        ++summary.days;
    }

    DifferenceSummary Finish()
    {
        if (summary.days > 0)
            summary.meanTenths = int(std::lround(double(sumSeconds) / summary.days / 6.0));
        return summary;
    }
};

// Characters of a UTF-8 text (its continuation bytes not counted).
std::size_t DisplayWidth(const std::string& text)
{
    std::size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters;
}

// `text` padded with spaces to `width` characters.
std::string Padded(const std::string& text, std::size_t width, bool right = false)
{
    const std::size_t characters = DisplayWidth(text);
    // Text already at or over the width gets no fill and is not cut, so it pushes the following
    // columns to the right.
    const std::string fill(characters < width ? width - characters : 0, ' ');
    return right ? fill + text : text + fill;
}

std::string SummaryLine(const char* name, const DifferenceSummary& s)
{
    return std::string("  ") + name + SummaryText(s) + "\n";
}

std::string JsonTime(std::optional<int> seconds)
{
    return seconds ? JsonString(sky::FormatClockSeconds(*seconds)) : "null";
}

std::string JsonTenths(std::optional<int> tenths)
{
    return tenths ? sky::FormatTenths(*tenths) : "null";
}

std::string JsonSummary(const DifferenceSummary& s)
{
    const bool any = s.days > 0;
    // With no days, all three values are null rather than the meaningless zeros.
    return "{\"days\": " + std::to_string(s.days) + ", \"smallest\": " + (any ? sky::FormatTenths(s.smallestTenths) : "null")
           + ", \"largest\": " + (any ? sky::FormatTenths(s.largestTenths) : "null")
           + ", \"mean\": " + (any ? sky::FormatTenths(s.meanTenths) : "null") + "}";
}

} // namespace

std::string TrueTimeText(std::optional<int> seconds)
{
    if (!seconds)
        return "–";
    const int shift = sky::DayShift(*seconds);
    std::string text = sky::FormatClockSeconds(*seconds);
    // A positive day shift marks the next day, a negative one the day before.
    if (shift > 0)
        text += " (Folgetag)";
    else if (shift < 0)
        text += " (Vortag)";
    return text;
}

std::string DifferenceText(std::optional<int> tenths)
{
    return tenths ? sky::FormatTenths(*tenths, true) : "–";
}

std::string SummaryText(const DifferenceSummary& s)
{
    if (s.days == 0)
        return "keine Tage mit beiden Zeiten";
    return "kleinste " + sky::FormatTenths(s.smallestTenths, true) + ", größte " + sky::FormatTenths(s.largestTenths, true)
           + ", Mittel " + sky::FormatTenths(s.meanTenths, true) + " (" + std::to_string(s.days)
           + (s.days == 1 ? " Tag" : " Tage") + ")";
}


Comparison CompareWithTrueTwilight(const SkyInput& input)
{
    Comparison comparison;
    comparison.input = input;
    CTwilightCalc calc;
    const std::vector<ScheduleRow> table = BuildRows(input.table, calc);
    // Indexed with the same i as the table rows below, so both vectors must hold one entry per row
    // in the same order.
    const std::vector<TrueTwilight> truth = TrueTwilightOfRows(input);

    SummaryBuilder morning;
    SummaryBuilder evening;
    comparison.rows.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        ComparisonRow& row = comparison.rows.emplace_back();
        row.date = table[i].date;
        row.morning = table[i].morning;
        row.evening = table[i].evening;
        auto compare = [](std::optional<double> hours, ClockTime cell, std::optional<int>& trueSeconds,
                          std::optional<int>& tenths, SummaryBuilder& summary) {
            // No event leaves the true time and the difference empty and keeps the day out of this
            // twilight's summary.
            if (!hours)
                return;
            trueSeconds = int(std::lround(*hours * kSecondsPerHour));
            // The difference is taken from the rounded second. For example, a true 20700 s against
            // a cell of 05:43 (20580 s) gives +120 s, and both the tenths and the summary use that
            // value.
            const int difference = *trueSeconds - CellSeconds(cell);
            tenths = sky::TenthsOfMinute(difference);
            summary.Add(difference, *tenths);
        };
        compare(truth[i].morning, row.morning, row.trueMorningSeconds, row.morningDifferenceTenths, morning);
        compare(truth[i].evening, row.evening, row.trueEveningSeconds, row.eveningDifferenceTenths, evening);
    }
    comparison.morning = morning.Finish();
    comparison.evening = evening.Finish();
    return comparison;
}

std::string ComparisonPlaceText(const SkyInput& in)
{
    // Typed coordinates appear with three decimals, and the table's own longitude and latitude as
    // std::to_string writes them, so the reader sees what the table computed with.
    return "Länge " + FormatThreeDecimals(in.longitude) + "°, Breite " + FormatThreeDecimals(in.latitude)
           + "°, Zeitzone " + std::to_string(in.table.timeZone) + ", Sommerzeit "
           + (in.table.summerTime ? "ein" : "aus") + "; die Tabelle rechnet mit Länge "
           + std::to_string(in.table.longitude) + "°, Breite " + std::to_string(in.table.latitude) + "°.";
}

std::string ComparisonText(const Comparison& c)
{
    std::string text = "Vergleich mit der wahren bürgerlichen Dämmerung (Sonnenmitte 6° unter dem Horizont, "
                       "ohne Lichtbrechung)\n";
    text += "Ort: " + ComparisonPlaceText(c.input) + "\n";
    text += std::string(kDifferenceSentence) + "\n\n";
    // The true-time columns are as wide as their widest text ("(Folgetag)" only far north).
    std::size_t trueWidth = 8;
    for (const ComparisonRow& r : c.rows) {
        trueWidth = std::max({trueWidth, DisplayWidth(TrueTimeText(r.trueMorningSeconds)),
                              DisplayWidth(TrueTimeText(r.trueEveningSeconds))});
    }
    auto line = [&](const std::string& date, const std::string& morning, const std::string& trueMorning,
                    const std::string& morningDifference, const std::string& evening, const std::string& trueEvening,
                    const std::string& eveningDifference) {
        // Fixed widths: date 12, morning 8, evening 7 after three spaces, and the differences
        // right-aligned in 8; the true-time columns take trueWidth.
        return Padded(date, 12) + Padded(morning, 8) + Padded(trueMorning, trueWidth)
               + Padded(morningDifference, 8, true) + "   " + Padded(evening, 7) + Padded(trueEvening, trueWidth)
               + Padded(eveningDifference, 8, true) + "\n";
    };
    // The heading goes through the same lambda, so it lines up with the rows.
    text += line("Datum", "Morgen", "wahr", "Diff.", "Abend", "wahr", "Diff.");
    for (const ComparisonRow& r : c.rows) {
        text += line(FormatDate(r.date), FormatTime(r.morning), TrueTimeText(r.trueMorningSeconds),
                     DifferenceText(r.morningDifferenceTenths), FormatTime(r.evening),
                     TrueTimeText(r.trueEveningSeconds), DifferenceText(r.eveningDifferenceTenths));
    }
    text += "\n" + std::string(kSummaryHeading) + "\n";
    text += SummaryLine("Morgen: ", c.morning);
    text += SummaryLine("Abend:  ", c.evening);
    return text;
}

std::string ComparisonJson(const Comparison& c)
{
    std::string json = "{\n  \"rows\": [";
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const ComparisonRow& r = c.rows[i];
        // A separator comes before each row but the first, so there is no trailing comma.
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"date\": " + JsonString(FormatDate(r.date)) + ", \"morning\": " + JsonString(FormatTime(r.morning))
                + ", \"trueMorning\": " + JsonTime(r.trueMorningSeconds)
                + ", \"morningDifference\": " + JsonTenths(r.morningDifferenceTenths)
                + ", \"evening\": " + JsonString(FormatTime(r.evening)) + ", \"trueEvening\": " + JsonTime(r.trueEveningSeconds)
                + ", \"eveningDifference\": " + JsonTenths(r.eveningDifferenceTenths) + "}";
    }
    // An empty list closes as "[]" on the same line.
    json += c.rows.empty() ? "],\n" : "\n  ],\n";
    json += "  \"summary\": {\n    \"morning\": " + JsonSummary(c.morning) + ",\n    \"evening\": "
            + JsonSummary(c.evening) + "\n  }\n}\n";
    return json;
}

std::string ComparisonCsv(const Comparison& c)
{
    std::string csv = "date,morning,trueMorning,morningDifference,evening,trueEvening,eveningDifference\r\n";
    // Missing times and differences become empty fields between the commas.
    auto time = [](std::optional<int> s) { return s ? sky::FormatClockSeconds(*s) : std::string(); };
    auto tenths = [](std::optional<int> t) { return t ? sky::FormatTenths(*t) : std::string(); };
    for (const ComparisonRow& r : c.rows) {
        csv += FormatDate(r.date) + ',' + FormatTime(r.morning) + ',' + time(r.trueMorningSeconds) + ','
               + tenths(r.morningDifferenceTenths) + ',' + FormatTime(r.evening) + ',' + time(r.trueEveningSeconds) + ',' + tenths(r.eveningDifferenceTenths) + "\r\n";
    }
    return csv;
}
