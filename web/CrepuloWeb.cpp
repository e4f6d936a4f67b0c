// The page's bridge to the shared layers: plain C functions that the page's
// script calls. Each only converts between the script's numbers and texts and
// the layers' types; the lists, field checks, rows and file bytes all come from
// locations/ and schedule/. Texts go out as UTF-8 (JSON where there is more
// than one), file bytes as a buffer with its size.

#include "core/StartUpValues.h"
#include "core/TwilightCalc.h"
#include "chart/ChartScene.h"
#include "dialog/DialogModel.h"
#include "locations/Locations.h"
#include "schedule/Export.h"
#include "schedule/FieldRules.h"
#include "schedule/JsonText.h"
#include "schedule/Formats.h"
#include "schedule/NumberText.h"
#include "schedule/Schedule.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

// What the shown table was made from, kept for the outputs.
struct ShownTable
{
    ScheduleInput input;
    std::string longitudeText;
    std::string latitudeText;
    std::string timeZoneText;
    std::optional<PlaceChoice> place;
    std::vector<ScheduleRow> rows;
    std::vector<bool> selected;
};

ShownTable g_table;
// The last text or bytes handed out; valid until the next call.
std::string g_out;

const char* HandOut(std::string text)
{
    g_out = std::move(text);
    return g_out.c_str();
}

// One string as a JSON value, escaped by the JSON library; the page parses
// what this bridge hands out with JSON.parse.
std::string JsonString(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonArrayOfStrings(const std::vector<std::string>& texts)
{
    std::string json = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            json += ',';
        json += JsonString(texts[i]);
    }
    return json + "]";
}

TableDescription DescriptionOfShown()
{
    return DescribeTable(g_table.input, g_table.longitudeText, g_table.latitudeText, g_table.timeZoneText,
                         g_table.place);
}

std::vector<ScheduleRow> SelectedRows()
{
    std::vector<ScheduleRow> rows;
    for (std::size_t i = 0; i < g_table.rows.size(); ++i) {
        if (g_table.selected[i])
            rows.push_back(g_table.rows[i]);
    }
    return rows;
}

// "#0000ff" for a 0x00BBGGRR colour, as a colour input takes it.
std::string CssColour(COLORREF colour)
{
    const char digits[] = "0123456789abcdef";
    std::string css = "#";
    for (const int part : {RedOf(colour), GreenOf(colour), BlueOf(colour)}) {
        css += digits[part >> 4];
        css += digits[part & 15];
    }
    return css;
}

} // namespace

extern "C" {

// {"countries": [...], "years": [...], "months": [...], "start": {...}}: the
// lists' entries and the dialog's start-up choices and field texts.
EMSCRIPTEN_KEEPALIVE const char* crepulo_lists()
{
    std::vector<std::string> countries;
    for (int country = 0; country < CountryCount(); ++country)
        countries.push_back(CountryName(country));
    std::vector<std::string> years;
    for (int year = startup::kFirstYear; year <= startup::kLastYear; ++year)
        years.push_back(std::to_string(year));
    std::vector<std::string> months(std::begin(startup::kMonthNames), std::end(startup::kMonthNames));
    const auto twoDigits = [](int v) { return FormatTime(ClockTime{v, 0}).substr(0, 2); };
    std::string json = "{\"countries\":" + JsonArrayOfStrings(countries) + ",\"years\":" + JsonArrayOfStrings(years)
                       + ",\"months\":" + JsonArrayOfStrings(months);
    json += ",\"start\":{\"country\":" + std::to_string(startup::kCountry)
            + ",\"place\":" + std::to_string(startup::kPlacePosition)
            + ",\"firstYear\":" + std::to_string(startup::kFirstYear)
            + ",\"lastYear\":" + std::to_string(startup::kLastYear)
            + ",\"summerTime\":" + (startup::kSummerTime ? "true" : "false")
            + ",\"morningOffset\":" + JsonString(std::to_string(startup::kMorningOffsetMinutes))
            + ",\"morningHour\":" + JsonString(twoDigits(startup::kNotBeforeHour))
            + ",\"morningMinute\":" + JsonString(twoDigits(startup::kNotBeforeMinute))
            + ",\"eveningOffset\":" + JsonString(std::to_string(startup::kEveningOffsetMinutes))
            + ",\"eveningHour\":" + JsonString(twoDigits(startup::kNotAfterHour))
            + ",\"eveningMinute\":" + JsonString(twoDigits(startup::kNotAfterMinute))
            + ",\"morningColour\":" + JsonString(CssColour(kMorningStartColour))
            + ",\"eveningColour\":" + JsonString(CssColour(kEveningStartColour)) + "}}";
    return HandOut(std::move(json));
}

// The year the list starts at for today's year.
EMSCRIPTEN_KEEPALIVE int crepulo_start_year(int utcYear)
{
    return startup::StartYear(utcYear);
}

// The country's place names, a JSON array.
EMSCRIPTEN_KEEPALIVE const char* crepulo_places(int country)
{
    std::vector<std::string> names;
    if (country >= 0 && country < CountryCount()) {
        for (int row = CountryFirstRow(country); row <= CountryLastRow(country); ++row)
            names.push_back(PlaceName(row));
    }
    return HandOut(JsonArrayOfStrings(names));
}

// The three field texts of a listed place: [longitude, latitude, time zone].
EMSCRIPTEN_KEEPALIVE const char* crepulo_place_fields(int country, int position)
{
    if (country < 0 || country >= CountryCount() || position < 0 || position >= CountryPlaceCount(country))
        return HandOut("[\"0\",\"0\",\"0\"]");
    const PlaceFieldTexts texts = FieldTextsOfPlace({country, position});
    return HandOut(JsonArrayOfStrings({texts.longitude, texts.latitude, texts.timeZone}));
}

// The number of days of the month (1..12) in the year.
EMSCRIPTEN_KEEPALIVE int crepulo_days_in_month(int year, int month)
{
    return CTwilightCalc::DaysInMonth(std::uint8_t(month), std::uint32_t(year));
}

// A field's check as it loses the focus, for the field numbered as InputField
// orders them: {"text": written back, "message": "" or the refusal}.
EMSCRIPTEN_KEEPALIVE const char* crepulo_check_field(int field, const char* text)
{
    if (field < 0 || field > int(InputField::EveningMinute))
        return HandOut("{\"text\":\"0\",\"message\":\"\"}");
    const FieldRange range = RangeOf(InputField(field));
    const FieldCheck check = CheckField(range, text);
    return HandOut("{\"text\":" + JsonString(check.text)
                   + ",\"message\":" + JsonString(check.refused ? RangeMessage(range) : "") + "}");
}

// Builds the table from the inputs as the dialog holds them: the nine field
// texts (read as whole numbers), the summer-time box, the period (1 year,
// 2 month, 3 day), the three list positions and the chosen place (-1: none).
// Returns the rows as [[date, morning, evening, month, day], ...].
EMSCRIPTEN_KEEPALIVE const char* crepulo_refresh(const char* longitude, const char* latitude, const char* timeZone,
                                                 const char* morningOffset, const char* morningHour,
                                                 const char* morningMinute, const char* eveningOffset,
                                                 const char* eveningHour, const char* eveningMinute, int summerTime,
                                                 int period, int yearPosition, int monthPosition, int dayPosition,
                                                 int country, int placePosition)
{
    ScheduleInput input;
    input.longitude = LeadingInteger(longitude);
    input.latitude = LeadingInteger(latitude);
    input.timeZone = LeadingInteger(timeZone);
    input.morningOffsetMinutes = LeadingInteger(morningOffset);
    input.notBefore = ClockTime{LeadingInteger(morningHour), LeadingInteger(morningMinute)};
    input.eveningOffsetMinutes = LeadingInteger(eveningOffset);
    input.notAfter = ClockTime{LeadingInteger(eveningHour), LeadingInteger(eveningMinute)};
    input.summerTime = summerTime != 0;
    input.period = period == 1 ? Period::Year : period == 2 ? Period::Month : period == 3 ? Period::Day : Period::None;
    input.year = yearPosition + startup::kFirstYear;
    input.month = monthPosition + 1;
    input.day = dayPosition + 1;

    g_table.input = input;
    g_table.longitudeText = longitude;
    g_table.latitudeText = latitude;
    g_table.timeZoneText = timeZone;
    g_table.place.reset();
    if (country >= 0 && placePosition >= 0)
        g_table.place = PlaceChoice{country, placePosition};
    g_table.rows = BuildRows(input, theTwilightCalc);
    g_table.selected.assign(g_table.rows.size(), false);

    std::string json = "[";
    for (std::size_t i = 0; i < g_table.rows.size(); ++i) {
        const ScheduleRow& row = g_table.rows[i];
        const RowTexts texts = TextsOf(row);
        if (i > 0)
            json += ',';
        json += "[" + JsonString(texts.date) + "," + JsonString(texts.morning) + "," + JsonString(texts.evening) + ","
                + std::to_string(row.date.month) + "," + std::to_string(row.date.day) + "]";
    }
    return HandOut(json + "]");
}

// How a sheet names the shown table's place: "Deutschland, PLZ=46" for a list
// entry, "Länge 6.950, Breite 51.500" for a typed position.
EMSCRIPTEN_KEEPALIVE const char* crepulo_place_label()
{
    return HandOut(PlaceLabel(DescriptionOfShown()));
}

// The chart of the shown table as the shared scene, for the page's canvas:
// {"frame": [left, top, right, bottom], "items": [...]} in the dialog's client
// pixels, the items painted in order:
// ["f", left, top, right, bottom, colour] a filled rectangle,
// ["l", x1, y1, x2, y2, width, colour] a wide line with square ends,
// ["t", left, top, right, bottom, text, face, height, weight, colour,
//  horizontal, vertical] a text placed in its box (alignments 0 start,
// 1 centre, 2 end). Colours are 0x00BBGGRR. The page shows no true twilight,
// so the scene has no one-pixel polylines.
EMSCRIPTEN_KEEPALIVE const char* crepulo_chart(int grid, int showMorning, int showEvening, int morningColour,
                                               int eveningColour)
{
    ChartData data;
    data.period = ChartPeriodOf(g_table.input.period);
    data.grid = grid != 0;
    data.showMorning = showMorning != 0;
    data.showEvening = showEvening != 0;
    data.morningColour = COLORREF(morningColour) & 0xFFFFFF;
    data.eveningColour = COLORREF(eveningColour) & 0xFFFFFF;
    data.rows = ChartRowsOf(g_table.rows);
    for (std::size_t i = 0; i < g_table.selected.size(); ++i) {
        if (g_table.selected[i])
            data.selectedRows.push_back(int(i));
    }
    const Scene scene = BuildChartScene(data);
    std::string json = "{\"frame\":[" + std::to_string(data.frame.left) + "," + std::to_string(data.frame.top) + ","
                       + std::to_string(data.frame.right) + "," + std::to_string(data.frame.bottom) + "],\"items\":[";
    bool first = true;
    const auto numbers = [&json](std::initializer_list<long long> values) {
        for (const long long v : values)
            json += ',' + std::to_string(v);
    };
    for (const ScenePrimitive& item : scene.items) {
        const std::string separator = first ? "" : ",";
        if (const auto* fill = std::get_if<SceneFill>(&item)) {
            json += separator + "[\"f\"";
            numbers({fill->rect.left, fill->rect.top, fill->rect.right, fill->rect.bottom, fill->colour});
        } else if (const auto* line = std::get_if<SceneLine>(&item)) {
            json += separator + "[\"l\"";
            numbers({line->from.x, line->from.y, line->to.x, line->to.y, line->width, line->colour});
        } else if (const auto* text = std::get_if<SceneText>(&item)) {
            json += separator + "[\"t\"";
            numbers({text->box.left, text->box.top, text->box.right, text->box.bottom});
            json += "," + JsonString(text->text) + "," + JsonString(text->font.face);
            numbers({text->font.height, text->font.weight, text->colour, (long long)text->horizontal,
                     (long long)text->vertical});
        } else {
            continue;
        }
        json += ']';
        first = false;
    }
    return HandOut(json + "]}");
}

// Where a text `size` pixels long starts in [start, end) by the scene's
// alignment (0 start, 1 centre, 2 end).
EMSCRIPTEN_KEEPALIVE int crepulo_aligned_start(int start, int end, int size, int align)
{
    return AlignedStart(start, end, size, SceneAlign(align));
}

// Marks a row of the shown table as selected or not.
EMSCRIPTEN_KEEPALIVE void crepulo_select_row(int row, int selected)
{
    if (row >= 0 && std::size_t(row) < g_table.selected.size())
        g_table.selected[std::size_t(row)] = selected != 0;
}

// The selected rows for the clipboard.
EMSCRIPTEN_KEEPALIVE const char* crepulo_clipboard_text()
{
    return HandOut(ClipboardText(SelectedRows()));
}

// The file of the shown table in a format (0 text file, 1 CSV, 2 JSON,
// 3 iCalendar), its creation time `stamp` in seconds since 1970 (UTC). The
// bytes stay until the next call; crepulo_output_size gives their number.
EMSCRIPTEN_KEEPALIVE const char* crepulo_table_file(int format, double stamp)
{
    const std::vector<TableFormatInfo>& formats = TableFormats();
    if (format < 0 || std::size_t(format) >= formats.size())
        return HandOut("");
    const std::chrono::sys_seconds created{std::chrono::seconds{static_cast<long long>(stamp)}};
    const std::optional<std::string> bytes =
        TableFormatBytes(formats[std::size_t(format)].format, DescriptionOfShown(), g_table.rows, created);
    return HandOut(bytes.value_or(""));
}

EMSCRIPTEN_KEEPALIVE int crepulo_output_size()
{
    return int(g_out.size());
}

// The suggested name of a format's file for the chosen country and place.
EMSCRIPTEN_KEEPALIVE const char* crepulo_file_name(int format, const char* countryText, const char* placeText,
                                                   int placePosition)
{
    const std::vector<TableFormatInfo>& formats = TableFormats();
    const char* ending = format >= 0 && std::size_t(format) < formats.size() ? formats[std::size_t(format)].extension
                                                                             : ".txt";
    return HandOut(SuggestedOutputName(countryText, placeText, placePosition, ending));
}

// {"name": "CSV (*.csv)", "ending": ".csv"} of each format, in the file dialog's order.
EMSCRIPTEN_KEEPALIVE const char* crepulo_formats()
{
    std::string json = "[";
    for (const TableFormatInfo& info : TableFormats()) {
        if (json.size() > 1)
            json += ',';
        json += "{\"name\":" + JsonString(info.filter) + ",\"ending\":" + JsonString(info.extension) + "}";
    }
    return HandOut(json + "]");
}

} // extern "C"
