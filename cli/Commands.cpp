/*
 * Holds the command table of the command-line program and the handlers for table, places, chart,
 * sheet, check and compare. Most handlers first put a default request in place (table defaults for
 * the current UTC year), read the arguments into it, and return early through HelpOrFault on help
 * or bad input. They then compute and write the result with WriteCommandOutput or to standard
 * output. The chart and sheet handlers only check the options here and pass the unchanged
 * arguments to the paint helper, which reads them again.
 */
#include "cli/Commands.h"

#include "cli/HelpTexts.h"
#include "cli/TableOptions.h"
#include "locations/Locations.h"
#include "schedule/Formats.h"
#ifdef CREPULO_CLI_CHART
#include "cli/ChartOptions.h"
#include "cli/PaintHelper.h"
#include "cli/SheetOptions.h"
#endif
#ifdef CREPULO_CLI_SKY
#include "cli/SkyOptions.h"
#include "sky/Comparison.h"
#include "sky/SettingsCheck.h"
#endif

namespace {

// Which entries exist depends on the build flags; their order is the order in the usage text.
const Command kCommands[] = {
    {"table", "die Tabelle schreiben: Textdatei, CSV, JSON oder iCalendar", RunTableCommand},
#ifdef CREPULO_CLI_CHART
    {"sheet", "das Jahresblatt als PDF-Datei schreiben", RunSheetCommand},
    {"chart", "die Grafik der Dämmerungszeiten als PNG- oder SVG-Bild schreiben", RunChartCommand},
#endif
#ifdef CREPULO_CLI_SKY
    {"check", "die Einstellungen prüfen (Grenzen, Offsets, Zeitzone, Nachkommastellen)", RunCheckCommand},
    {"compare", "die Tabelle neben die wahre Dämmerung am genauen Ort stellen", RunCompareCommand},
#endif
    {"places", "die Länder oder die Orte eines Landes auflisten", RunPlacesCommand},
};

struct PlacesRequest
{
    std::optional<int> country;  // none: list the countries
};

std::optional<CliError> ReadPlacesCountry(const Option<PlacesRequest>&, const std::string& text,
                                          PlacesRequest& request)
{
    // emplace makes the country present before ReadCountry fills it, so a read --country is what
    // switches the output from countries to places.
    return ReadCountry(text, request.country.emplace());
}

const Option<PlacesRequest> kPlacesOptions[] = {
    {"--country", "LAND", "die Orte dieses Landes statt der Länder", {}, ReadPlacesCountry},
};

} // namespace

std::span<const Command> Commands()
{
    return kCommands;
}

int RunTableCommand(const std::vector<std::string>& args)
{
    TableFileRequest request;
    request.table = DefaultTableRequest(CurrentUtcYear());
    if (const std::optional<int> done = HelpOrFault(ReadTableFileArguments(args, request), TableHelp))
        return *done;
    // The calendar's DTSTAMP: the fixed creation time, or now.
    std::chrono::sys_seconds stamp{};
    // Only iCalendar output needs a stamp, and a bad creation-time setting ends the command before
    // any rows are computed.
    if (request.format == TableFormat::Ics) {
        const CreationTime creation = CreationTimeFromEnvironment();
        if (creation.error) {
            PrintError(creation.error->message);
            return creation.error->exitCode;
        }
        // The current time is floored to whole seconds to fit sys_seconds.
        stamp = creation.fixed ? *creation.fixed
                               : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }

    CTwilightCalc calc;
    const std::vector<ScheduleRow> rows = BuildRows(request.table.input, calc);
    const std::optional<std::string> bytes =
        TableFormatBytes(request.format, DescriptionOf(request.table), rows, stamp);
    if (!bytes) {
        // The rows come from BuildRows and always read; kept as a failure rather than an empty file.
        PrintError("Die Tabelle konnte nicht als iCalendar-Datei geschrieben werden.");
        return kExitFileError;
    }
    return WriteCommandOutput(request.table.outputPath, *bytes, "die Tabelle");
}

int RunPlacesCommand(const std::vector<std::string>& args)
{
    PlacesRequest request;
    const ArgumentsRead read =
        ReadCommandArguments("places", std::span<const Option<PlacesRequest>>(kPlacesOptions), args, request);
    if (const std::optional<int> done = HelpOrFault(read, PlacesHelp))
        return *done;

    std::string text;
    if (!request.country) {
        // Countries are listed by number from zero, one line each: number, tab, name.
        for (int c = 0; c < CountryCount(); ++c)
            text += std::to_string(c) + "\t" + CountryName(c) + "\n";
    } else {
        for (int position = 0; position < CountryPlaceCount(*request.country); ++position) {
            // The position counts within the country; PlaceRow gives the row that name and
            // coordinates are looked up by.
            const int row = PlaceRow(*request.country, position);
            const PlaceCoordinates place = PlaceCoordinatesOf(row);
            text += std::to_string(position) + "\t" + PlaceName(row) + "\t" + std::to_string(place.latitude) + "\t"
                    + std::to_string(place.longitude) + "\t" + std::to_string(place.timeZone) + "\n";
        }
    }
    // A failed write to standard output gives the file error exit code.
    return WriteToStdout(text) ? kExitOk : kExitFileError;
}

#ifdef CREPULO_CLI_CHART
int RunChartCommand(const std::vector<std::string>& args)
{
    ChartRequest request;
    if (const std::optional<int> done = StartChartCommand(args, request))
        return *done;
    // The request read here is only used for checking; the helper receives the original arguments
    // and reads them again.
    return RunPaintHelper("chart", args);
}

int RunSheetCommand(const std::vector<std::string>& args)
{
    TableRequest request;
    if (const std::optional<int> done = StartSheetCommand(args, request))
        return *done;
    // As for chart: bad input and help end the command here, before the paint helper is started.
    return RunPaintHelper("sheet", args);
}
#endif

#ifdef CREPULO_CLI_SKY
int RunCheckCommand(const std::vector<std::string>& args)
{
    CheckRequest request;
    request.table = DefaultTableRequest(CurrentUtcYear());
    if (const std::optional<int> done = HelpOrFault(ReadCheckArguments(args, request), CheckHelp))
        return *done;
    const std::vector<Finding> findings = CheckSettings(SkyInputOfRequest(request.table));
    // JSON when asked for, otherwise text.
    const std::string bytes =
        request.format == CheckFormat::Json ? FindingsJson(findings) : FindingsText(findings);
    return WriteCommandOutput(request.table.outputPath, bytes, "die Prüfung");
}

int RunCompareCommand(const std::vector<std::string>& args)
{
    CompareRequest request;
    request.table = DefaultTableRequest(CurrentUtcYear());
    if (const std::optional<int> done = HelpOrFault(ReadCompareArguments(args, request), CompareHelp))
        return *done;
    const Comparison comparison = CompareWithTrueTwilight(SkyInputOfRequest(request.table));
    std::string bytes;
    // Each compare format has its own writer; the comparison itself is computed once above.
    switch (request.format) {
    case CompareFormat::Text:
        bytes = ComparisonText(comparison);
        break;
    case CompareFormat::Json:
        bytes = ComparisonJson(comparison);
        break;
    case CompareFormat::Csv:
        bytes = ComparisonCsv(comparison);
        break;
    }
    return WriteCommandOutput(request.table.outputPath, bytes, "der Vergleich");
}
#endif
