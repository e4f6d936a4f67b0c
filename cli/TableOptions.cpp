/*
 * Holds the table options shared by table, sheet, check, compare and chart. Each option has a
 * reader that fills a TableRequest, and there is the table command's --format and helpers on the
 * finished request. ApplyOptions runs the readers in the table's order, not in the order of the
 * arguments, so "--day 3 --month 2" works. --country resets the place before --place looks in that
 * country, and explicit coordinates override the place's.
 */
#include "cli/TableOptions.h"

#include "locations/Locations.h"
#include "schedule/FieldRules.h"
#include "schedule/NumberText.h"
#include "schedule/OutputNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

TableRequest DefaultTableRequest(int utcYear)
{
    TableRequest request;
    request.input.period = Period::Year;
    // The whole year span is the default; the year is passed through startup::StartYear.
    request.input.year = startup::StartYear(utcYear);
    request.input.month = 1;
    request.input.day = 1;
    return request;
}

int CurrentUtcYear()
{
    using namespace std::chrono;
    // Flooring system_clock to days gives the UTC date, so near midnight on New Year the year can
    // differ from local time.
    const year_month_day today{floor<days>(system_clock::now())};
    return int(today.year());
}

std::optional<CliError> ReadCountry(const std::string& text, int& country)
{
    const std::optional<int> found = FindCountry(text);
    if (!found)
        return BadInput("Unbekanntes Land \"" + text + "\". \"crepulo-cli places\" listet die Länder.");
    country = *found;
    return std::nullopt;
}

namespace {

using TableOption = Option<TableRequest>;

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

CliError NotANumber(const TableOption& option, const std::string& text)
{
    return BadInput("Ungültige Zahl für " + std::string(option.name) + ": " + Quoted(text) + ".");
}

// A whole number within the option's range; `things` names its values in the
// message ("Werte", "Jahre").
std::optional<CliError> ReadWholeNumber(const TableOption& option, const std::string& text, std::string_view things,
                                        int& value)
{
    const std::optional<int> number = StrictInteger(text);
    if (!number)
        return NotANumber(option, text);
    // Both bounds are inclusive.
    if (*number < option.range.lower || *number > option.range.upper)
        return BadInput(RangeMessage(option.range, things));
    value = *number;
    return std::nullopt;
}

// The place at `position` of the request's country, with its coordinates and
// the field texts the list writes for them.
void SetPlace(TableRequest& request, int position)
{
    request.placePosition = position;
    // The coordinates and time zone come from the place list, replacing any earlier values.
    const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(request.country, position));
    request.input.longitude = place.longitude;
    request.input.latitude = place.latitude;
    request.input.timeZone = place.timeZone;
    // The field texts follow the place, so the description and typed position match the place list
    // rather than earlier input.
    request.fieldTexts = FieldTextsOfPlace({request.country, position});
}

std::optional<CliError> ReadCountryOption(const TableOption&, const std::string& text, TableRequest& request)
{
    if (std::optional<CliError> error = ReadCountry(text, request.country))
        return error;
    // --country alone picks the country's first place; a --place reader runs later in table order
    // and overrides it.
    SetPlace(request, 0);
    return std::nullopt;
}

std::optional<CliError> ReadPlace(const TableOption&, const std::string& text, TableRequest& request)
{
    // Looks in request.country, which --country has set already because it comes first in the
    // table; otherwise the country is the default one.
    const std::optional<int> position = FindPlacePosition(request.country, text);
    if (!position)
        return BadInput("Unbekannter Ort " + Quoted(text) + " in " + Quoted(CountryName(request.country))
                        + ". \"crepulo-cli places --country " + std::to_string(request.country)
                        + "\" listet die Orte.");
    SetPlace(request, *position);
    return std::nullopt;
}

// Longitude and latitude as the dialog's fields hold them: a single-precision
// number within the range, shown with three decimals, of which only the whole
// degrees (cut toward zero) reach the computation.
template <int ScheduleInput::*degrees, std::string PlaceFieldTexts::*fieldText>
std::optional<CliError> ReadDegrees(const TableOption& option, const std::string& text, TableRequest& request)
{
    // The syntax check comes first, so "abc" gets the "Ungültige Zahl" message rather than a range
    // message.
    if (!IsStrictDecimal(text))
        return NotANumber(option, text);
    const FieldCheck check = CheckField(option.range, text);
    if (check.refused)
        return BadInput(RangeMessage(option.range));
    // The computation gets the integer part of the checked text, while the field text keeps the
    // text as CheckField returns it.
    request.input.*degrees = LeadingInteger(check.text);
    request.fieldTexts.*fieldText = check.text;
    return std::nullopt;
}

template <int ScheduleInput::*value>
std::optional<CliError> ReadValue(const TableOption& option, const std::string& text, TableRequest& request)
{
    return ReadWholeNumber(option, text, "Werte", request.input.*value);
}

std::optional<CliError> ReadTimeZone(const TableOption& option, const std::string& text, TableRequest& request)
{
    if (std::optional<CliError> error = ReadWholeNumber(option, text, "Werte", request.input.timeZone))
        return error;
    // The field text is rebuilt from the number read, so it shows the value in plain decimal form.
    request.fieldTexts.timeZone = std::to_string(request.input.timeZone);
    return std::nullopt;
}

std::optional<CliError> ReadYear(const TableOption& option, const std::string& text, TableRequest& request)
{
    return ReadWholeNumber(option, text, "Jahre", request.input.year);
}

std::optional<CliError> ReadMonth(const TableOption& option, const std::string& text, TableRequest& request)
{
    // Sets Month before the number is read, so that ReadDay, later in the table, can see that
    // --month was given.
    request.input.period = Period::Month;
    return ReadWholeNumber(option, text, "Monate", request.input.month);
}

// A day of the month given before it; the range is that month's length.
std::optional<CliError> ReadDay(const TableOption& option, const std::string& text, TableRequest& request)
{
    ScheduleInput& input = request.input;
    // Without --month the period is still Year here, and --day is refused.
    if (input.period != Period::Month)
        return BadInput("Die Option --day braucht auch --month.");
    // A copy, so the table's range of 1 to 31 stays untouched. With --year 2024 --month 2, the
    // upper bound becomes DaysInMonth(2, 2024), and --year is already read because it comes
    // earlier in the table.
    TableOption month = option;
    month.range.upper = CTwilightCalc::DaysInMonth(std::uint8_t(input.month), std::uint32_t(input.year));
    // Day is set before the number is checked; a refused number ends reading anyway.
    input.period = Period::Day;
    return ReadWholeNumber(month, text, "Tage", input.day);
}

// Sets the value directly, so repeating the flag does nothing more.
std::optional<CliError> ReadNoSummerTime(const TableOption&, const std::string&, TableRequest& request)
{
    request.input.summerTime = false;
    return std::nullopt;
}

// "HH:MM" with the hour and the minute in the ranges of the dialog's fields.
template <InputField hourField, InputField minuteField, ClockTime ScheduleInput::*limit>
std::optional<CliError> ReadClockTime(const TableOption& option, const std::string& text, TableRequest& request)
{
    const std::optional<ClockTime> time = StrictClockTime(text);
    if (!time)
        return BadInput("Ungültige Uhrzeit für " + std::string(option.name) + ": " + Quoted(text)
                        + " (erwartet HH:MM).");
    // Hour and minute are each checked against their own field's range, and the first one out of
    // range gives the message.
    const std::pair<int, FieldRange> parts[] = {{time->hour, RangeOf(hourField)}, {time->minute, RangeOf(minuteField)}};
    for (const auto& [value, range] : parts) {
        if (value < range.lower || value > range.upper)
            return BadInput(RangeMessage(range));
    }
    request.input.*limit = *time;
    return std::nullopt;
}

std::optional<CliError> ReadOutput(const TableOption& option, const std::string& text, TableRequest& request)
{
    // An empty value can still arrive as "--output=" or as an empty argument after "--output".
    if (text.empty())
        return BadInput("Der Option " + std::string(option.name) + " fehlt ihr Wert.");
    request.outputPath = text;
    return std::nullopt;
}

// The order is meaningful: country before place, place before longitude, latitude and time zone,
// and year before month before day.
const TableOption kTableOptions[] = {
    {"--country", "LAND", "Land aus der Liste (Name wie \"Österreich\" oder Nummer 0-21);\nVorgabe: Deutschland", {},
     ReadCountryOption},
    {"--place", "ORT",
     "PLZ-Bereich oder Stadt des Landes (Name wie \"Wien\", \"PLZ=46\"\n"
     "oder Position in der Liste); Vorgabe: PLZ=46, mit --country der erste",
     {}, ReadPlace},
    {"--longitude", "GRAD", "Länge, {range} (Ost positiv; Tabelle in ganzen Grad)", RangeOf(InputField::Longitude),
     ReadDegrees<&ScheduleInput::longitude, &PlaceFieldTexts::longitude>},
    {"--latitude", "GRAD", "Breite, {range} (Nord positiv; Tabelle in ganzen Grad)", RangeOf(InputField::Latitude),
     ReadDegrees<&ScheduleInput::latitude, &PlaceFieldTexts::latitude>},
    {"--timezone", "STUNDEN", "Zeitzone, {range} Stunden vor UTC (ohne Sommerzeit)", RangeOf(InputField::TimeZone),
     ReadTimeZone},
    {"--year", "JAHR", "Jahr, {range}; Vorgabe: das laufende Jahr (UTC)", {startup::kFirstYear, startup::kLastYear},
     ReadYear},
    {"--month", "MONAT", "nur dieser Monat, {range}", {1, 12}, ReadMonth},
    {"--day", "TAG", "nur dieser Tag des Monats (braucht --month)", {1, 31}, ReadDay},
    {"--no-summer-time", nullptr, "ohne Sommer-Winterzeit rechnen", {}, ReadNoSummerTime},
    {"--morning-offset", "MIN", "Offset der Morgendämmerung, {range} Minuten", RangeOf(InputField::MorningOffset),
     ReadValue<&ScheduleInput::morningOffsetMinutes>},
    {"--not-before", "HH:MM", "Morgendämmerung nicht vor dieser Uhrzeit (Vorgabe 00:00)", {},
     ReadClockTime<InputField::MorningHour, InputField::MorningMinute, &ScheduleInput::notBefore>},
    {"--evening-offset", "MIN", "Offset der Abenddämmerung, {range} Minuten", RangeOf(InputField::EveningOffset),
     ReadValue<&ScheduleInput::eveningOffsetMinutes>},
    {"--not-after", "HH:MM", "Abenddämmerung nicht nach dieser Uhrzeit (Vorgabe 23:59)", {},
     ReadClockTime<InputField::EveningHour, InputField::EveningMinute, &ScheduleInput::notAfter>},
    {"--output", "DATEI", "in diese Datei schreiben statt auf die Standardausgabe\n(\"-\": die Standardausgabe)", {},
     ReadOutput},
};

} // namespace

std::span<const Option<TableRequest>> TableOptions()
{
    return kTableOptions;
}

ArgumentsRead ReadTableArguments(const std::vector<std::string>& args, TableRequest& request,
                                 std::string_view command)
{
    return ReadCommandArguments(command, TableOptions(), args, request);
}

namespace {

std::optional<CliError> ReadTableFormat(const Option<TableFileRequest>& option, const std::string& text,
                                        TableFileRequest& request)
{
    std::vector<std::string_view> names;
    // The names follow TableFormats() order, so the index found maps back to the same entry.
    for (const TableFormatInfo& info : TableFormats())
        names.push_back(info.name);
    std::size_t index = 0;
    if (std::optional<CliError> error = ReadFormatName(option.name, text, names, index))
        return error;
    request.askedFormat = TableFormats()[index].format;
    return std::nullopt;
}

const Option<TableFileRequest> kTableFileOptions[] = {
    {"--format", "FORMAT",
     "txt: die Textdatei wie \"Tabelle speichern\"; csv, json oder\nics (iCalendar), jeweils in UTF-8. Ohne --format nach der\n"
     "Endung von --output (.txt, .csv, .json, .ics), sonst txt", {},
     ReadTableFormat},
};

} // namespace

std::span<const Option<TableFileRequest>> TableFileOptions()
{
    return kTableFileOptions;
}

ArgumentsRead ReadTableFileArguments(const std::vector<std::string>& args, TableFileRequest& request)
{
    ArgumentsRead read = ReadTableCommandArguments("table", TableFileOptions(), args, request);
    if (read.help || read.error)
        return read;
    // Without --output the check uses "-", so only an explicit --format can decide the format
    // there. A path whose ending contradicts the asked format is refused.
    const std::string path = request.table.outputPath.value_or("-");
    const std::optional<TableFormat> format = TableFormatForOutput(request.askedFormat, path);
    if (format)
        request.format = *format;
    else
        read.error = BadInput(EndingContradictsFormatMessage(path, *request.askedFormat));
    return read;
}

TableDescription DescriptionOf(const TableRequest& request)
{
    // Builds the description from the field texts as typed or taken from the place list, together
    // with the chosen place.
    return DescribeTable(request.input, request.fieldTexts.longitude, request.fieldTexts.latitude,
                         request.fieldTexts.timeZone, PlaceChoice{request.country, request.placePosition});
}

TypedPosition TypedPositionOf(const TableRequest& request)
{
    // Each coordinate is read from its field text, with the whole degrees of the input passed
    // alongside.
    return {TypedDegrees(request.fieldTexts.longitude, request.input.longitude),
            TypedDegrees(request.fieldTexts.latitude, request.input.latitude)};
}

bool HasEnding(std::string_view path, std::string_view ending)
{
    // Compares ASCII letters without case: "x.PDF" ends in ".pdf", and a path shorter than the
    // ending never matches.
    return path.size() >= ending.size()
           && std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()), [](char a, char b) {
                  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
              });
}
