#pragma once
// The table in the byte formats other programs read: CSV for spreadsheets,
// JSON for scripts, iCalendar for calendars, and tab-separated lines for the
// clipboard.
// Every format carries the rows' texts (TextsOf), so each shows exactly the
// times of the table and of the exported text file.

#include "schedule/Schedule.h"
#include "schedule/TableDescription.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
