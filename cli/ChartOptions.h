#pragma once
// The options of crepulo-cli chart: the table options, the curves, their
// colours and the image file. Reading them needs no Qt: the command refuses bad
// input and shows its help before anything that paints is started.

#include "chart/ChartTypes.h"
#include "cli/TableOptions.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

enum class ChartImageFormat
{
    Png,
    Svg,
};

struct ChartRequest
{
    TableRequest table;  // the rows, as `crepulo-cli table` computes them
    bool grid = false;
    bool showMorning = true;
    bool showEvening = true;
    COLORREF morningColour = kMorningStartColour;
    COLORREF eveningColour = kEveningStartColour;
    std::optional<ChartImageFormat> askedFormat;      // --format, if given
    ChartImageFormat format = ChartImageFormat::Png;  // asked for, or from the output file's ending
    bool trueTwilight = false;  // also the true twilight at the typed position, as thin lines
    std::optional<std::string> markText;  // --mark: the days to mark, "JJJJ-MM-TT" separated by commas
    std::vector<int> markedRows;          // the table rows of those days, ascending, each once
};

// --grid, --no-morning, --no-evening, --morning-colour RRGGBB and
// --evening-colour RRGGBB (hexadecimal red, green, blue, optionally after '#'),
// --mark DAYS (table dates separated by commas, drawn as selected rows),
// --format png|svg and, where the true twilight is built in, --true.
std::span<const Option<ChartRequest>> ChartOptions();

// Reads the table options and the chart options into `request` (which holds
// the defaults on entry). --output is required; its ending (.png, .svg)
// chooses the format unless --format does, and must not name the other one.
// Standard output ("-"), a pipe or a device take PNG unless --format says svg.
ArgumentsRead ReadChartArguments(const std::vector<std::string>& args, ChartRequest& request);

// The start of the chart command, the same in crepulo-cli and in its paint
// helper: the defaults, then the arguments; prints the help or the fault.
// Returns the exit code when the command ends with that, nullopt when it goes on.
std::optional<int> StartChartCommand(const std::vector<std::string>& args, ChartRequest& request);
