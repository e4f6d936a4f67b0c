/*
 * Runs a set of checks over the table's days and settings and gathers each hit as a Finding with
 * its day count, first date and a German message. CheckSettings computes the day details with a
 * local calculator and returns nothing when there are no days. Otherwise it calls the per-day,
 * settings, clock-change and truncation checks in that order, each adding to one FindingList. Take
 * sorts the findings by kind, so the output follows the enum's order rather than the order of the
 * checks. FindingsText and FindingsJson render the list, using FindingTitle and FindingKindName
 * for each kind.
 */
#include "sky/SettingsCheck.h"

#include "locations/Locations.h"
#include "schedule/Formats.h"
#include "schedule/NumberText.h"
#include "sky/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr double kSecondsPerHour = 3600.0;
// A time zone this many hours from the longitude's own is likely wrong.
constexpr int kZoneMismatchHours = 2;
constexpr double kDegreesPerZoneHour = 15.0;
// Dropped decimals count from the table's resolution on: half a minute.
constexpr double kTruncationSeconds = 30.0;
// Decimals below the fields' three places are no decimals.
constexpr double kDegreeResolution = 0.0005;

// The days on which something holds: how many, and the first.
struct DayCount
{
    int days = 0;
    TableDate first;

    void Add(const TableDate& date)
    {
        // The post-increment tests the count from before this day, so only the first date added is
        // kept.
        if (days++ == 0)
            first = date;
    }
};

std::string DateText(const TableDate& d)
{
    return FormatDate(d.year, d.month, d.day);
}

std::string DaysOf(int days, int total)
{
    // Picks "Tag" or "Tagen" by the total, e.g. "an 3 von 365 Tagen".
    return "an " + std::to_string(days) + " von " + std::to_string(total) + (total == 1 ? " Tag" : " Tagen");
}

int Minutes(ClockTime t)
{
    // Minutes after midnight, with the 60 serving as minutes per hour: 05:43 gives 343.
    return t.hour * kSecondsPerMinute + t.minute;
}

class FindingList
{
public:
    // The first day's date is what period-wide findings report as their first day.
    explicit FindingList(const std::vector<DayDetail>& days) : m_total(int(days.size()))
    {
        if (!days.empty())
            m_periodFirst = days.front().date;
    }

    int Total() const { return m_total; }

    void Add(FindingKind kind, const DayCount& count, std::string message)
    {
        // A check that found no day adds nothing.
        if (count.days > 0)
            m_findings.push_back({kind, count.days, DateText(count.first), std::move(message)});
    }

    // A finding about the settings themselves: it concerns every day.
    void AddForPeriod(FindingKind kind, std::string message)
    {
        // Period findings count every day and take the first day of the period as their first
        // date.
        m_findings.push_back({kind, m_total, DateText(m_periodFirst), std::move(message)});
    }

    std::vector<Finding> Take()
    {
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding& a, const Finding& b) { return int(a.kind) < int(b.kind); });
        // The findings are moved out, so Take belongs after the last check.
        return std::move(m_findings);
    }

private:
    int m_total;
    TableDate m_periodFirst;
    std::vector<Finding> m_findings;
};

// A limit that changes most days' times is often a typing slip.
std::string MostDaysHint(int days, int total)
{
    // The hint needs strictly more than half the days: 183 of 365 gives 366 > 365 and the hint,
    // while 182 does not.
    return 2 * days > total ? " Eine Grenze, die an den meisten Tagen greift, ist oft ein Tippfehler." : "";
}

void CheckDays(const SkyInput& input, const std::vector<DayDetail>& days, FindingList& list)
{
    DayCount notBefore, notAfter, clamped, noDarkness, noTwilight, order;
    int clampedMornings = 0;
    int clampedEvenings = 0;
    for (const DayDetail& day : days) {
        if (day.morning.limited)
            notBefore.Add(day.date);
        if (day.evening.limited)
            notAfter.Add(day.date);
        if (day.morning.clamped || day.evening.clamped)
            clamped.Add(day.date);
        // A bool adds 0 or 1, so a day clamped at both ends counts once in `clamped` but once in
        // each of these two tallies.
        clampedMornings += day.morning.clamped;
        clampedEvenings += day.evening.clamped;
        if (day.kind == TwilightDayKind::NoDarkness)
            noDarkness.Add(day.date);
        // NoTwilight days are kept out of the order test, since their equal times would count as
        // out of order there; NoDarkness days still take the test.
        if (day.kind == TwilightDayKind::NoTwilight)
            noTwilight.Add(day.date);
        else if (Minutes(day.morning.cell) >= Minutes(day.evening.cell))
            order.Add(day.date);
    }
    const int total = list.Total();
    const ScheduleInput& t = input.table;
    list.Add(FindingKind::NotBeforeApplies, notBefore,
             "„Nicht vor“ " + FormatTime(t.notBefore) + " hebt die Morgenzeit " + DaysOf(notBefore.days, total)
                 + " an, zuerst am " + DateText(notBefore.first) + "." + MostDaysHint(notBefore.days, total));
    list.Add(FindingKind::NotAfterApplies, notAfter,
             "„Nicht nach“ " + FormatTime(t.notAfter) + " senkt die Abendzeit " + DaysOf(notAfter.days, total)
                 + ", zuerst am " + DateText(notAfter.first) + "." + MostDaysHint(notAfter.days, total));
    list.Add(FindingKind::Clamped, clamped,
             "Der Offset schiebt " + DaysOf(clamped.days, total) + " eine Zeit über den Tag hinaus (Morgen: "
                 + std::to_string(clampedMornings) + ", Abend: " + std::to_string(clampedEvenings)
                 + "); sie wird auf 00:00 bzw. 23:59 gehalten. Zuerst am " + DateText(clamped.first) + ".");
    list.Add(FindingKind::NoDarkness, noDarkness,
             "Die Sonne sinkt " + DaysOf(noDarkness.days, total) + " nicht 6° unter den Horizont, zuerst am "
                 + DateText(noDarkness.first) + "; die Zeiten dieser Tage sind keine Dämmerung.");
    list.Add(FindingKind::NoTwilight, noTwilight,
             "Die Sonne steigt " + DaysOf(noTwilight.days, total) + " nicht bis 6° unter den Horizont (Polarnacht), "
                 "zuerst am " + DateText(noTwilight.first) + "; beide Zeiten sind dann der wahre Mittag.");
    list.Add(FindingKind::Order, order,
             "Die Morgenzeit ist " + DaysOf(order.days, total) + " nicht früher als die Abendzeit, zuerst am "
                 + DateText(order.first) + ".");
}

void CheckSettingsThemselves(const SkyInput& input, FindingList& list)
{
    const ScheduleInput& t = input.table;
    // Compared in minutes from midnight, so equal limits pass.
    if (Minutes(t.notBefore) > Minutes(t.notAfter)) {
        list.AddForPeriod(FindingKind::LimitsCrossed, "„Nicht vor“ " + FormatTime(t.notBefore)
                                                          + " liegt später als „Nicht nach“ " + FormatTime(t.notAfter)
                                                          + "; sind die beiden Grenzen vertauscht?");
    }
    // The longitude's own zone, rounded to the nearest hour. For 6.95° this gives 0.46, so zone 0,
    // and zone 1 is 1 apart and passes; 100° gives 6.67, so zone 7, which is 6 apart from zone 1.
    const long ownZone = std::lround(input.longitude / kDegreesPerZoneHour);
    const long apart = std::labs(long(t.timeZone) - ownZone);
    if (apart >= kZoneMismatchHours) {
        list.AddForPeriod(FindingKind::ZoneMismatch,
                          "Die Zeitzone " + std::to_string(t.timeZone) + " liegt " + std::to_string(apart)
                              + " Stunden neben der Zeitzone der Länge " + FormatThreeDecimals(input.longitude)
                              + "° (Länge / 15, gerundet: " + std::to_string(ownZone)
                              + "). Ist die Zeitzone oder das Vorzeichen der Länge falsch?");
    }
}

// The gazetteer's zone of a place can be outdated: its country may have set a
// year-round clock since. Counts the days from then on whose table offset
// (zone plus the summer hour) is not that clock.
void CheckClockChange(const SkyInput& input, const std::vector<DayDetail>& days, FindingList& list)
{
    const ScheduleInput& t = input.table;
    // A place without a known clock change yields no finding.
    const ClockChange* change = ClockChangeAt(t.latitude, t.longitude);
    if (change == nullptr)
        return;
    DayCount other;
    for (const DayDetail& day : days) {
        // The table's offset that day in whole hours: zone 1 with the summer hour gives 2.
        const int offsetHours = t.timeZone + (day.summerHour ? 1 : 0);
        // Dates are compared as text, which relies on DateText and `since` sharing one format
        // whose text order is date order; days before `since` are never counted.
        if (DateText(day.date) >= change->since && offsetHours != change->zone)
            other.Add(day.date);
    }
    const std::string clock = "UTC+" + std::to_string(change->zone);
    list.Add(FindingKind::ClockChanged, other,
             std::string(change->country) + " hat seit " + change->since + " das ganze Jahr " + clock + ", ohne Sommerzeit (Ort "
                 + PlaceName(change->row) + "). Die Tabelle rechnet " + DaysOf(other.days, list.Total())
                 + " nicht mit " + clock + ", zuerst am " + DateText(other.first)
                 + ". Für die Uhr dort: Zeitzone " + std::to_string(change->zone) + " ohne Sommer-Winterzeit.");
}

void CheckTruncation(const SkyInput& input, const std::vector<DayDetail>& days, FindingList& list)
{
    const ScheduleInput& t = input.table;
    // Without a cut coordinate, the function returns before computing any true twilight.
    const bool longitudeCut = std::abs(input.longitude - t.longitude) >= kDegreeResolution;
    const bool latitudeCut = std::abs(input.latitude - t.latitude) >= kDegreeResolution;
    if (!longitudeCut && !latitudeCut)
        return;

    // One call computes both places over the table's period: index 0 is the typed place, index 1
    // the table's whole degrees.
    const std::vector<std::vector<TrueTwilight>> both =
        ComputeTrueTwilight({TruePlaceOf(input), TruePlaceOf(SkyInputOf(t))}, DaysOfPeriod(t));
    const std::vector<TrueTwilight>& typed = both[0];
    const std::vector<TrueTwilight>& whole = both[1];
    DayCount moved;
    double largestMove = 0.0;    // seconds, true twilight at the typed place against the whole degrees
    double largestDevice = 0.0;  // seconds, true twilight at the typed place against the device
    // days, typed and whole are paired by index.
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayDetail& day = days[i];
        double move = 0.0;
        // For each day, move keeps the larger of the morning and evening shift in seconds. The
        // device comparison uses the computed time and only Normal days.
        auto compare = [&](std::optional<double> atTyped, std::optional<double> atWhole, ClockTime device) {
            if (!atTyped || !atWhole)
                return;
            move = std::max(move, std::abs(*atTyped - *atWhole) * kSecondsPerHour);
            if (day.kind == TwilightDayKind::Normal)
                largestDevice = std::max(largestDevice,
                                         std::abs(*atTyped * kSecondsPerHour - Minutes(device) * kSecondsPerMinute));
        };
        compare(typed[i].morning, whole[i].morning, day.morning.computed);
        compare(typed[i].evening, whole[i].evening, day.evening.computed);
        // A shift of 0.01 h is 36 s and counts; 0.008 h is 28.8 s and does not.
        if (move >= kTruncationSeconds)
            moved.Add(day.date);
        largestMove = std::max(largestMove, move);
    }

    std::string dropped;
    if (longitudeCut)
        dropped += "Länge " + FormatThreeDecimals(input.longitude) + "° als " + std::to_string(t.longitude) + "°";
    if (latitudeCut) {
        // The comma appears only when both coordinates were cut.
        dropped += longitudeCut ? ", " : "";
        dropped += "Breite " + FormatThreeDecimals(input.latitude) + "° als " + std::to_string(t.latitude) + "°";
    }
    // Seconds are rounded to a whole second before being turned into tenths of a minute.
    auto minutes = [](double seconds) { return sky::FormatTenths(sky::TenthsOfMinute(int(std::lround(seconds)))); };
    list.Add(FindingKind::Truncation, moved,
             "Das Gerät rechnet mit ganzen Grad (" + dropped + "). Das verschiebt die wahre Dämmerung "
                 + DaysOf(moved.days, list.Total()) + " um eine halbe Minute oder mehr, um bis zu "
                 + minutes(largestMove) + " Minuten; zuerst am " + DateText(moved.first)
                 + ". Die wahre Dämmerung am eingegebenen Ort weicht um bis zu " + minutes(largestDevice)
                 + " Minuten von der des Geräts (ohne Offset und Grenzen) ab.");
}

// German titles for the text rendering; a kind without a case gets an empty title.
const char* FindingTitle(FindingKind kind)
{
    switch (kind) {
    case FindingKind::NotBeforeApplies:
        return "„Nicht vor“ greift";
    case FindingKind::NotAfterApplies:
        return "„Nicht nach“ greift";
    case FindingKind::Clamped:
        return "Zeit an der Tagesgrenze gehalten";
    case FindingKind::NoDarkness:
        return "Keine Dunkelheit";
    case FindingKind::NoTwilight:
        return "Keine Dämmerung";
    case FindingKind::Order:
        return "Morgen nicht vor Abend";
    case FindingKind::LimitsCrossed:
        return "Grenzen vertauscht";
    case FindingKind::ZoneMismatch:
        return "Zeitzone passt nicht zur Länge";
    case FindingKind::ClockChanged:
        return "Uhrzeit des Landes geändert";
    case FindingKind::Truncation:
        return "Nachkommastellen fallen weg";
    }
    return "";
}

} // namespace

// Fixed keys for the JSON "kind" field; a kind without a case gives an empty string.
const char* FindingKindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::NotBeforeApplies:
        return "not-before-applies";
    case FindingKind::NotAfterApplies:
        return "not-after-applies";
    case FindingKind::Clamped:
        return "clamped";
    case FindingKind::NoDarkness:
        return "no-darkness";
    case FindingKind::NoTwilight:
        return "no-twilight";
    case FindingKind::Order:
        return "order";
    case FindingKind::LimitsCrossed:
        return "limits-crossed";
    case FindingKind::ZoneMismatch:
        return "zone-mismatch";
    case FindingKind::ClockChanged:
        return "clock-changed";
    case FindingKind::Truncation:
        return "truncation";
    }
    return "";
}

std::vector<Finding> CheckSettings(const SkyInput& input)
{
    CTwilightCalc calc;
    const std::vector<DayDetail> days = BuildDayDetails(input.table, calc);
    if (days.empty())
        return {};
    FindingList list(days);
    CheckDays(input, days, list);
    CheckSettingsThemselves(input, list);
    CheckClockChange(input, days, list);
    CheckTruncation(input, days, list);
    return list.Take();
}

std::string FindingsText(const std::vector<Finding>& findings)
{
    if (findings.empty())
        return "Keine Auffälligkeiten: die Einstellungen passen zum Zeitraum.\n";
    // Uses the singular "Hinweis" for exactly one finding.
    std::string text = findings.size() == 1 ? "1 Hinweis zu den Einstellungen:\n"
                                            : std::to_string(findings.size()) + " Hinweise zu den Einstellungen:\n";
    for (const Finding& f : findings) {
        // Each finding gets a blank line, a title line with its day count and first date, then the
        // message indented by two spaces.
        text += "\n" + std::string(FindingTitle(f.kind)) + " (" + std::to_string(f.days)
                + (f.days == 1 ? " Tag" : " Tage") + ", erster " + f.first + ")\n  " + f.message + "\n";
    }
    return text;
}

std::string FindingsJson(const std::vector<Finding>& findings)
{
    // No findings still give a valid object with an empty array.
    if (findings.empty())
        return "{\"findings\": []}\n";
    std::string json = "{\"findings\": [";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        // The separator goes before every entry but the first.
        json += i == 0 ? "\n" : ",\n";
        json += "  {\"kind\": " + JsonString(FindingKindName(f.kind)) + ", \"days\": " + std::to_string(f.days)
                + ", \"first\": " + JsonString(f.first) + ", \"message\": " + JsonString(f.message) + "}";
    }
    return json + "\n]}\n";
}
