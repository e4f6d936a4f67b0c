#pragma once
// The table in the formats other programs read: CSV for spreadsheets, JSON for
// scripts, iCalendar for calendars, and tab-separated lines for the clipboard.
// Every format carries the rows' texts (TextsOf), so each shows exactly the
// times of the table and of the exported text file.

#include "schedule/Schedule.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place chosen from the built-in list, by its names (UTF-8).
struct GazetteerPlace
{
    std::string country;  // "Deutschland"
    std::string place;    // "PLZ=46"
};

// What a table was made from, as the user gave it and as it was computed. The
// dialog fills it from its fields and lists, the command line from its options.
struct TableDescription
{
    ScheduleInput input;                      // the computed values the rows come from
    std::optional<GazetteerPlace> gazetteer;  // set when the place is a list entry
    std::string longitudeText;                // as given, e.g. "6.950"
    std::string latitudeText;                 // as given, e.g. "51.500"
    std::string timeZoneText;                 // as given, e.g. "1"
};

// The position in a country's place list that a table was made for.
struct PlaceChoice
{
    int country = 0;   // 0..21
    int position = 0;  // position in that country's list
};

// The description of a table computed from `input` with the place fields
// holding the given texts. With `chosen`, the country and place names are
// kept only when the three texts hold that place's own values (as the list
// writes them: 6.000, 51.000, 1); a position typed over a chosen place is a
// typed position, not the place.
TableDescription DescribeTable(const ScheduleInput& input, std::string longitudeText, std::string latitudeText,
                               std::string timeZoneText, std::optional<PlaceChoice> chosen);

// The three field texts a list entry writes: longitude and latitude with three
// decimals ("6.000"), the time zone as a whole number ("1").
struct PlaceFieldTexts
{
    std::string longitude;
    std::string latitude;
    std::string timeZone;
};
PlaceFieldTexts FieldTextsOfPlace(const PlaceChoice& choice);

// How a sheet or a calendar names the place: "Deutschland, PLZ=46" for a list
// entry, "Länge 6.950, Breite 51.500" for a typed position (UTF-8).
std::string PlaceLabel(const TableDescription& description);

// The output formats of a table.
enum class TableFormat
{
    Text,  // the exported text file (Windows-1252, tabs)
    Csv,
    Json,
    Ics,
};

struct TableFormatInfo
{
    TableFormat format;
    const char* name;       // command-line name: "txt", "csv", "json", "ics"
    const char* extension;  // file name ending with its dot: ".txt"
    const char* filter;     // file dialog filter: "CSV (*.csv)"
};

// The four formats in the order a file dialog offers them, the text file first.
const std::vector<TableFormatInfo>& TableFormats();

// CSV after RFC 4180: UTF-8, commas, CR LF after every line, the heading
// "date,morning,evening" and one line per row with the row's three texts
// (which never need quotes).
std::string CsvBytes(const std::vector<ScheduleRow>& rows);

// A JSON string literal: quoted, with '"', '\\' and control characters
// escaped; UTF-8 passes unchanged and malformed bytes become U+FFFD.
std::string JsonString(std::string_view text);

// One JSON object (UTF-8, LF line ends) with "format", "version", "inputs"
// and "rows"; the layout is described in docs/crepulo-table.schema.json.
std::string JsonBytes(const TableDescription& description, const std::vector<ScheduleRow>& rows);

// A moment in UTC, to the minute.
struct UtcMinute
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

// The UTC moment of a table time: the clock time on `date` minus the time zone
// and, with the summer-time switch on and on a date the calculator counts as
// summer time (hour 0 of the day), minus one hour more. It can fall on the day
// before or after. nullopt for a date that is no calendar date or a time
// outside 00:00..23:59 (a limit typed beyond the day).
std::optional<UtcMinute> TableTimeToUtc(const ScheduleInput& input, const TableDate& date, ClockTime time);

// An iCalendar file (RFC 5545): two events a day, "Morgendämmerung" and
// "Abenddämmerung", each at its table time in UTC (TableTimeToUtc). The UID
// names the date, the kind and the computed position and time zone
// ("20090621-morgen-6E-51N-UTC+1@crepulo"), so a calendar replaces the events
// of an earlier import for the same place. `stamp` is the creation time
// (DTSTAMP). nullopt when a row's date is no calendar date or a time lies
// outside 00:00..23:59.
std::optional<std::string> IcsBytes(const TableDescription& description, const std::vector<ScheduleRow>& rows,
                                    std::chrono::sys_seconds stamp);

// The bytes of `format` for the rows; the text file for TableFormat::Text.
// nullopt only for an iCalendar file whose rows have no moment (see IcsBytes).
std::optional<std::string> TableFormatBytes(TableFormat format, const TableDescription& description,
                                            const std::vector<ScheduleRow>& rows, std::chrono::sys_seconds stamp);

// Rows for the clipboard: each row as its line of the text file (date, two
// tabs, morning, two tabs, evening), as UTF-8 and ending in a bare LF; no
// heading. The platform's clipboard turns LF into its own line end.
std::string ClipboardText(const std::vector<ScheduleRow>& rows);
