#pragma once
// The options that choose a table: the place, the period, the offsets, the
// limits and the output file. Shared by the commands that compute one.

#include "cli/OptionReader.h"
#include "schedule/Formats.h"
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
    // The longitude, latitude and time zone as the dialog's fields would hold
    // them: the chosen place's values, or the typed ones written back as the
    // fields write them ("13.400", "52.500", "1").
    PlaceFieldTexts fieldTexts = FieldTextsOfPlace({startup::kCountry, startup::kPlacePosition});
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

// Reads the table options of `args` into `request`, which holds the defaults
// on entry; `command` names the command in the message about an unknown option.
ArgumentsRead ReadTableArguments(const std::vector<std::string>& args, TableRequest& request,
                                 std::string_view command = "table");

// Reads the arguments of a command that takes the table options and options
// of its own: the table options into `request.table`, then its own into
// `request`, each in the order of its table.
template <class Request>
ArgumentsRead ReadTableCommandArguments(std::string_view command, std::span<const Option<Request>> own,
                                        const std::vector<std::string>& args, Request& request)
{
    std::vector<OptionName> names;
    AddOptionNames(TableOptions(), names);
    AddOptionNames(own, names);
    ArgumentsRead read = ReadOptionTexts(command, names, args);
    if (read.help || read.error)
        return read;
    read.error = ApplyOptions(TableOptions(), read, request.table);
    if (!read.error)
        read.error = ApplyOptions(own, read, request);
    return read;
}

// The table command: a table and the format it is written in.
struct TableFileRequest
{
    TableRequest table;
    std::optional<TableFormat> askedFormat;  // --format, if given
    TableFormat format = TableFormat::Text;  // what is written: asked for, or from the ending of --output
};

// --format txt|csv|json|ics.
std::span<const Option<TableFileRequest>> TableFileOptions();

// Reads the arguments of the table command into `request` (defaults on entry)
// and chooses the format (TableFormatForOutput): an ending of --output that
// names another format than --format is refused.
ArgumentsRead ReadTableFileArguments(const std::vector<std::string>& args, TableFileRequest& request);

// What the table of `request` was made from: the computed inputs, the field
// texts, and the country and place names while the fields hold that place's values.
TableDescription DescriptionOf(const TableRequest& request);

// The position as typed, in decimal degrees with the three decimals the
// fields keep (east and north positive); the table computes with its whole degrees.
struct TypedPosition
{
    double longitude = 0.0;
    double latitude = 0.0;
};
TypedPosition TypedPositionOf(const TableRequest& request);

// Whether `path` ends in `ending` (".pdf"), letters in any case.
bool HasEnding(std::string_view path, std::string_view ending);

// The country named by its name or number, or the message that it is unknown.
std::optional<CliError> ReadCountry(const std::string& text, int& country);
