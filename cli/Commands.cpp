#include "cli/Commands.h"

#include "cli/HelpTexts.h"
#include "cli/TableOptions.h"
#include "locations/Locations.h"
#include "schedule/Export.h"
#include "schedule/FileReplacing.h"
#ifdef CREPULO_CLI_CHART
#include "cli/ChartOptions.h"
#include "cli/PaintHelper.h"
#endif

namespace {

const Command kCommands[] = {
    {"table", "die Tabelle der Dämmerungszeiten schreiben (wie \"Tabelle speichern\")", RunTableCommand},
    {"places", "die Länder oder die Orte eines Landes auflisten", RunPlacesCommand},
#ifdef CREPULO_CLI_CHART
    {"chart", "die Grafik der Dämmerungszeiten als PNG- oder SVG-Bild schreiben", RunChartCommand},
#endif
};

struct PlacesRequest
{
    std::optional<int> country;  // none: list the countries
};

std::optional<CliError> ReadPlacesCountry(const Option<PlacesRequest>&, const std::string& text,
                                          PlacesRequest& request)
{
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
    TableRequest request = DefaultTableRequest(CurrentUtcYear());
    if (const std::optional<int> done = HelpOrFault(ReadTableArguments(args, request), TableHelp))
        return *done;

    CTwilightCalc calc;
    const std::string bytes = ExportTableBytes(BuildRows(request.input, calc));
    if (!request.outputPath)
        return WriteToStdout(bytes) ? kExitOk : kExitFileError;
    const SaveResult saved = WriteFileReplacing(*request.outputPath, bytes);
    if (saved != SaveResult::Written) {
        PrintError(SaveFailureMessage(saved, *request.outputPath, "die Tabelle"));
        return kExitFileError;
    }
    return kExitOk;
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
        for (int c = 0; c < CountryCount(); ++c)
            text += std::to_string(c) + "\t" + CountryName(c) + "\n";
    } else {
        for (int position = 0; position < CountryPlaceCount(*request.country); ++position) {
            const int row = PlaceRow(*request.country, position);
            const PlaceCoordinates place = PlaceCoordinatesOf(row);
            text += std::to_string(position) + "\t" + PlaceName(row) + "\t" + std::to_string(place.latitude) + "\t"
                    + std::to_string(place.longitude) + "\t" + std::to_string(place.timeZone) + "\n";
        }
    }
    return WriteToStdout(text) ? kExitOk : kExitFileError;
}

#ifdef CREPULO_CLI_CHART
int RunChartCommand(const std::vector<std::string>& args)
{
    ChartRequest request;
    if (const std::optional<int> done = StartChartCommand(args, request))
        return *done;
    return RunPaintHelper("chart", args);
}
#endif
