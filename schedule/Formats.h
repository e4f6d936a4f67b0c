#pragma once
// The table in the byte formats other programs read: CSV for spreadsheets,
// JSON for scripts, iCalendar for calendars, and tab-separated lines for the
// clipboard.
// Every format carries the rows' texts (TextsOf), so each shows exactly the
// times of the table and of the exported text file.

#include "schedule/Schedule.h"
#include "schedule/TableDescription.h"
#include "schedule/TableInstant.h"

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
// "date,morning,evening,morningInstant,eveningInstant,noDarkness,morningClamped,
// eveningClamped" and one line per row: the row's three texts, its two
// moments (IsoText; empty for a time without one), and "true" or "false" for
// a day without darkness and for each time the offset held at the day's edge.
// No field needs quotes.
std::string CsvBytes(const ScheduleInput& input, const std::vector<ScheduleRow>& rows);

// One JSON object (UTF-8, LF line ends) with "format", "version", "inputs"
// and "rows", each row with the keys of the CSV (its moments null where there
// is none, its marks true or false); the layout is described in
// docs/crepulo-table.schema.json.
std::string JsonBytes(const TableDescription& description, const std::vector<ScheduleRow>& rows);

// An iCalendar file (RFC 5545): two events a day, "Morgendämmerung" and
// "Abenddämmerung", each at its table time in UTC (InstantOf). The UID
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
