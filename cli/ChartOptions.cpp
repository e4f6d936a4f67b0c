/*
 * Defines the chart command's options and the checks that need the whole request. Each option's
 * handler fills the ChartRequest as soon as the option is read. After all table and chart options
 * have been read, ReadChartArguments chooses the image format, resolves the --mark days against
 * the computed table and, where built in, checks the true twilight. The first of these checks that
 * fails ends the reading. StartChartCommand puts the table defaults in place first, so the
 * arguments overwrite them.
 */
#include "cli/ChartOptions.h"

#include "cli/HelpTexts.h"
#include "cli/Output.h"
#ifdef CREPULO_CLI_SKY
#include "cli/SkyOptions.h"
#endif
#include "schedule/FileReplacing.h"
#include "schedule/OutputNames.h"

#include <algorithm>
#include <charconv>

namespace {

using ChartOption = Option<ChartRequest>;

// Member pointer and value are fixed at compile time, so each flag option gets its own handler
// from one template.
template <bool ChartRequest::*flag, bool value>
std::optional<CliError> SetFlag(const ChartOption&, const std::string&, ChartRequest& request)
{
    request.*flag = value;
    return std::nullopt;
}

// "RRGGBB" or "#RRGGBB" in hexadecimal.
template <COLORREF ChartRequest::*colour>
std::optional<CliError> ReadColour(const ChartOption& option, const std::string& text, ChartRequest& request)
{
    // rfind with position 0 only tests whether the text starts with '#'; exactly one leading '#'
    // is skipped.
    const std::string_view digits = std::string_view(text).substr(text.rfind('#', 0) == 0 ? 1 : 0);
    const char* const last = digits.data() + digits.size();
    unsigned rgb = 0;
    const auto [end, ec] = std::from_chars(digits.data(), last, rgb, 16);
    // Three conditions: exactly six characters, a successful base-16 parse, and every character
    // consumed. For example "#00FF00" gives the digits "00FF00", while "0F0" fails the length test
    // and "00FG00" stops the parse at 'G'.
    if (digits.size() != 6 || ec != std::errc() || end != last)
        return BadInput("Ungültige Farbe für " + std::string(option.name) + ": \"" + text
                        + "\" (erwartet RRGGBB in Hexadezimalziffern, z. B. 0000FF für Blau).");
    // The top two hexadecimal digits become the first argument, red, through rgb >> 16.
    request.*colour = MakeColour(int(rgb >> 16), int(rgb >> 8), int(rgb));
    return std::nullopt;
}

std::optional<CliError> ReadMark(const ChartOption&, const std::string& text, ChartRequest& request)
{
    // Only the text is kept here; the dates are looked up in FindMarkedRows after all options are
    // read, because the table they must be found in depends on the other options.
    request.markText = text;
    return std::nullopt;
}

// The rows of the days --mark names, found among the table's dates ("2009-06-21").
std::optional<CliError> FindMarkedRows(ChartRequest& request)
{
    if (!request.markText)
        return std::nullopt;
    CTwilightCalc calc;
    // The rows are built from the same input the chart uses later, so a found index is also the
    // chart's row index.
    const std::vector<ScheduleRow> rows = BuildRows(request.table.input, calc);
    std::string_view rest = *request.markText;
    while (true) {
        const std::size_t comma = rest.find(',');
        // On the last entry comma is npos and substr takes the whole rest. For example,
        // "2009-06-21,2009-12-21" is looked up as two days, and an empty entry from a doubled or
        // trailing comma is looked up as an empty date.
        const std::string_view day = rest.substr(0, comma);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const ScheduleRow& r) { return TextsOf(r).date == day; });
        if (row == rows.end())
            return BadInput("Der Tag \"" + std::string(day) + "\" bei --mark steht nicht in der Tabelle "
                            "(Datum als JJJJ-MM-TT, mehrere Tage durch Kommas getrennt).");
        // The row's offset from the start is its table index.
        request.markedRows.push_back(int(row - rows.begin()));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Sorting and removing duplicates makes the list ascending with each row once, whatever order
    // and repeats were typed.
    std::sort(request.markedRows.begin(), request.markedRows.end());
    request.markedRows.erase(std::unique(request.markedRows.begin(), request.markedRows.end()),
                             request.markedRows.end());
    return std::nullopt;
}

// The image formats by their names and endings, in the order of ChartImageFormat.
constexpr std::string_view kImageNames[] = {"png", "svg"};
// The position in these arrays is cast to ChartImageFormat, so their order must match the enum's.
constexpr std::string_view kImageEndings[] = {".png", ".svg"};

std::optional<CliError> ReadImageFormatName(const ChartOption& option, const std::string& text,
                                            ChartRequest& request)
{
    std::size_t index = 0;
    if (std::optional<CliError> error = ReadFormatName(option.name, text, kImageNames, index))
        return error;
    request.askedFormat = ChartImageFormat(index);
    return std::nullopt;
}

// Each entry holds the option's name, its argument's name (null for a flag), its help text, an
// empty field and its handler; --true exists only where the sky feature is built in.
const ChartOption kChartOptions[] = {
    {"--grid", nullptr, "Gitter statt langer Striche", {}, SetFlag<&ChartRequest::grid, true>},
    {"--no-morning", nullptr, "ohne die Kurve der Morgendämmerung", {}, SetFlag<&ChartRequest::showMorning, false>},
    {"--no-evening", nullptr, "ohne die Kurve der Abenddämmerung", {}, SetFlag<&ChartRequest::showEvening, false>},
    {"--morning-colour", "RRGGBB", "Farbe der Morgenkurve (Vorgabe 0000FF, blau)", {},
     ReadColour<&ChartRequest::morningColour>},
    {"--evening-colour", "RRGGBB", "Farbe der Abendkurve (Vorgabe 00FF00, grün)", {},
     ReadColour<&ChartRequest::eveningColour>},
    {"--mark", "TAGE", "diese Tage markieren wie in der Tabelle ausgewählte Zeilen\n(JJJJ-MM-TT, mehrere durch Kommas getrennt)", {},
     ReadMark},
    {"--format", "FORMAT", "png oder svg; ohne --format nach der Endung von --output,\nbei \"-\" und Pipes png", {},
     ReadImageFormatName},
#ifdef CREPULO_CLI_SKY
    {"--true", nullptr, "auch die wahre Dämmerung (genauer Ort) als dünne Linien", {},
     SetFlag<&ChartRequest::trueTwilight, true>},
#endif
};

// The image format: asked for with --format, else from the ending of the
// output file, which must be given; a stream has no ending and takes PNG.
std::optional<CliError> ReadImageFormat(ChartRequest& request)
{
    if (!request.table.outputPath)
        return BadInput("Die Option --output fehlt: \"crepulo-cli chart\" schreibt ein Bild in eine Datei "
                        "(.png oder .svg) oder mit \"--output -\" auf die Standardausgabe.");
    const std::string& path = *request.table.outputPath;
    const std::optional<std::size_t> ending = EndingIndex(path, kImageEndings);
    if (request.askedFormat) {
        const std::size_t asked = std::size_t(*request.askedFormat);
        // A --format that contradicts the file's ending is refused; for example, --format svg with
        // out.png.
        if (ending && *ending != asked)
            return BadInput(EndingContradictsMessage(path, kImageNames[asked], kImageEndings[asked]));
        request.format = *request.askedFormat;
    } else if (ending) {
        request.format = ChartImageFormat(*ending);
    } else if (IsStandardOutputName(path) || NamesAStream(path)) {
        request.format = ChartImageFormat::Png;
    } else {
        return BadInput("Unbekanntes Bildformat für \"" + path
                        + "\": der Dateiname muss auf .png oder .svg enden (oder --format png|svg).");
    }
    return std::nullopt;
}

} // namespace

std::span<const Option<ChartRequest>> ChartOptions()
{
    return kChartOptions;
}

ArgumentsRead ReadChartArguments(const std::vector<std::string>& args, ChartRequest& request)
{
    ArgumentsRead read = ReadTableCommandArguments("chart", ChartOptions(), args, request);
    // Each later check runs only if there was no help request and no earlier error, so the first
    // fault is the one reported.
    if (!read.help && !read.error)
        read.error = ReadImageFormat(request);
    if (!read.help && !read.error)
        read.error = FindMarkedRows(request);
#ifdef CREPULO_CLI_SKY
    if (!read.help && !read.error && request.trueTwilight)
        read.error = TrueTwilightFault(request.table);
#endif
    return read;
}

std::optional<int> StartChartCommand(const std::vector<std::string>& args, ChartRequest& request)
{
    request.table = DefaultTableRequest(CurrentUtcYear());
    return HelpOrFault(ReadChartArguments(args, request), ChartHelp);
}
