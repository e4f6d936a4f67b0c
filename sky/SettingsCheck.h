#pragma once
// A check of the table's settings over its period: each finding names what it
// found, on how many days and the first of them, with a German message. It
// answers "why does it switch at that time?" beside the table, which stays as
// it is.

#include "sky/TrueTwilight.h"

#include <string>
#include <vector>

// What a finding is about, and on which days it counts:
enum class FindingKind
{
    NotBeforeApplies,  // days whose shifted morning lies before "Nicht vor", which raises it
    NotAfterApplies,   // days whose shifted evening lies after "Nicht nach", which lowers it
    Clamped,           // days on which an offset pushed a time before 00:00 or past 23:59 (held there)
    NoDarkness,        // days on which the sun never sinks 6 degrees below the horizon
    NoTwilight,        // days on which it never rises to -6 degrees: both times are true noon
    Order,             // days, other than NoTwilight ones, whose table morning is not earlier than its evening
    LimitsCrossed,     // "Nicht vor" later than "Nicht nach": every day of the period
    ZoneMismatch,      // time zone 2 h or more from round(longitude / 15): every day of the period
    ClockChanged,      // days, at a place whose country has set a new year-round clock, on which the
                       // table's zone and summer hour are not that clock
    Truncation,        // days on which the typed place's decimals, dropped by the device, move the
                       // true twilight by half a minute or more
};

// "not-before-applies", "not-after-applies", "clamped", "no-darkness",
// "no-twilight", "order", "limits-crossed", "zone-mismatch", "clock-changed",
// "truncation".
const char* FindingKindName(FindingKind kind);

struct Finding
{
    FindingKind kind;
    int days = 0;         // days of the period it concerns, at least 1
    std::string first;    // the first of them, "2009-04-15"
    std::string message;  // German, UTF-8, one or two sentences
};

// The findings for `input` over its period, in the order of FindingKind; an
// empty list when all is well (and for an empty period). Uses a calculator of
// its own. Truncation compares, over the days on which the device computes a
// normal twilight and the sun crosses -6 degrees, the true twilight at the
// typed place with the device's times before offset and limits, and with the
// true twilight at the whole degrees.
std::vector<Finding> CheckSettings(const SkyInput& input);

// German text: a line per finding with its title, days and first day, then the
// message; "Keine Auffälligkeiten ..." when there is none.
std::string FindingsText(const std::vector<Finding>& findings);

// {"findings": [{"kind": ..., "days": N, "first": "YYYY-MM-DD", "message": "..."}]},
// an empty list when there is none.
std::string FindingsJson(const std::vector<Finding>& findings);
