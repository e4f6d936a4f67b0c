#pragma once
// The options that choose a table: the place, the period, the offsets, the
// limits and the output file. Shared by the commands that compute one.

#include "cli/OptionReader.h"
#include "schedule/Schedule.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

struct TableRequest
{
    ScheduleInput input;                          // what the table is computed from
    int country = startup::kCountry;              // index into the country table
    int placePosition = startup::kPlacePosition;  // position in that country's place list
    std::optional<std::string> outputPath;        // none: standard output
};

// The dialog's start-up values: Deutschland / PLZ=46 (6 E, 51 N, zone 1), the
// whole year, summer time on, offsets 0, limits 00:00 and 23:59. The year is
// `utcYear` held to the years the dialog offers (1900..2099).
TableRequest DefaultTableRequest(int utcYear);

// The current year in UTC.
int CurrentUtcYear();

// --country, --place, --longitude, --latitude, --timezone, --year, --month,
// --day, --no-summer-time, --morning-offset, --not-before, --evening-offset,
// --not-after and --output, in the order they are read and listed: a place
// first, then single values typed over it; a year, then a month of it, then a
// day of that month.
std::span<const Option<TableRequest>> TableOptions();

// Reads the arguments of the table command into `request`, which holds the
// defaults on entry.
ArgumentsRead ReadTableArguments(const std::vector<std::string>& args, TableRequest& request);

// The country named by its name or number, or the message that it is unknown.
std::optional<CliError> ReadCountry(const std::string& text, int& country);
