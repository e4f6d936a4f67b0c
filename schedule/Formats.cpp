#include "schedule/Formats.h"

#include "schedule/Export.h"
#include "schedule/JsonText.h"
#include "schedule/Utf8Text.h"

#include <cstdio>

namespace {

// "UTC+1", "UTC-3", "UTC+0".
std::string ZoneName(int hours)
{
    return std::string("UTC") + (hours < 0 ? "-" : "+") + std::to_string(hours < 0 ? -hours : hours);
}

const char* PeriodName(Period period)
{
    switch (period) {
    case Period::Year:
        return "year";
    case Period::Month:
        return "month";
    case Period::Day:
        return "day";
    case Period::None:
        break;
    }
    return "none";
}

// ---- iCalendar -----------------------------------------------------------

// A TEXT value: backslash, semicolon and comma escaped, a line break as \n;
// other control characters, which TEXT may not hold, become blanks.
std::string IcsText(std::string_view text)
{
    std::string out;
    ForEachCodePoint(text, [&](char32_t c) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            // dropped: CR LF and a lone CR both end up as one \n or nothing
        } else if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else {
            AppendUtf8(out, c);
        }
    });
    return out;
}

// One content line, folded so that no line holds more than 75 octets before
// its CR LF; a fold never splits a UTF-8 sequence.
void AppendIcsLine(std::string& out, std::string_view line)
{
    constexpr std::size_t kMaxOctets = 75;
    std::size_t lineOctets = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t length = 1;
        DecodeUtf8At(line, i, length);  // lines are valid UTF-8 here; this only finds the sequence's end
        if (lineOctets + length > kMaxOctets) {
            out += "\r\n ";
            lineOctets = 1;
        }
        out.append(line.substr(i, length));
        lineOctets += length;
        i += length;
    }
    out += "\r\n";
}

std::string IcsStamp(std::chrono::sys_seconds stamp)
{
    using namespace std::chrono;
    const sys_days day = floor<days>(stamp);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{stamp - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    return text;
}

// "6E-51N-UTC+1": the place as the computation sees it.
std::string UidPlace(const ScheduleInput& input)
{
    const int lon = input.longitude;
    const int lat = input.latitude;
    return std::to_string(lon < 0 ? -lon : lon) + (lon < 0 ? "W" : "E") + "-" + std::to_string(lat < 0 ? -lat : lat)
           + (lat < 0 ? "S" : "N") + "-" + ZoneName(input.timeZone);
}

} // namespace

const std::vector<TableFormatInfo>& TableFormats()
{
    static const std::vector<TableFormatInfo> formats = {
        {TableFormat::Text, "txt", ".txt", "Text (*.txt)"},
        {TableFormat::Csv, "csv", ".csv", "CSV (*.csv)"},
        {TableFormat::Json, "json", ".json", "JSON (*.json)"},
        {TableFormat::Ics, "ics", ".ics", "iCalendar (*.ics)"},
    };
    return formats;
}

namespace {

// The two moments of a row as IsoText, empty where a time has none.
std::pair<std::string, std::string> RowInstants(const ScheduleInput& input, const ScheduleRow& row)
{
    auto text = [&](ClockTime time) {
        const std::optional<TableInstant> instant = InstantOf(input, row.date, time);
        return instant ? IsoText(*instant) : std::string();
    };
    return {text(row.morning), text(row.evening)};
}

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

std::string CsvBytes(const ScheduleInput& input, const std::vector<ScheduleRow>& rows)
{
    std::string out = "date,morning,evening,morningInstant,eveningInstant,noDarkness,morningClamped,eveningClamped\r\n";
    out.reserve(out.size() + rows.size() * 90);
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        const auto [morningInstant, eveningInstant] = RowInstants(input, row);
        out += texts.date + "," + texts.morning + "," + texts.evening + "," + morningInstant + "," + eveningInstant
               + "," + BoolText(row.kind == TwilightDayKind::NoDarkness) + "," + BoolText(row.morningClamped) + ","
               + BoolText(row.eveningClamped) + "\r\n";
    }
    return out;
}

std::string JsonBytes(const TableDescription& description, const std::vector<ScheduleRow>& rows)
{
    const ScheduleInput& in = description.input;
    JsonDocument inputs = JsonDocument::object();
    if (description.gazetteer) {
        JsonDocument place = JsonDocument::object();
        place["country"] = description.gazetteer->country;
        place["name"] = description.gazetteer->place;
        inputs["place"] = std::move(place);
    } else {
        inputs["place"] = nullptr;
    }
    auto given = [](const std::string& text, const char* key, int value) {
        JsonDocument field = JsonDocument::object();
        field["given"] = text;
        field[key] = value;
        return field;
    };
    inputs["longitude"] = given(description.longitudeText, "degrees", in.longitude);
    inputs["latitude"] = given(description.latitudeText, "degrees", in.latitude);
    inputs["timeZone"] = given(description.timeZoneText, "hours", in.timeZone);
    inputs["summerTime"] = in.summerTime;
    inputs["morningOffsetMinutes"] = in.morningOffsetMinutes;
    inputs["notBefore"] = FormatTime(in.notBefore);
    inputs["eveningOffsetMinutes"] = in.eveningOffsetMinutes;
    inputs["notAfter"] = FormatTime(in.notAfter);
    inputs["period"] = PeriodName(in.period);
    inputs["year"] = in.year;
    if (in.period == Period::Month || in.period == Period::Day)
        inputs["month"] = in.month;
    if (in.period == Period::Day)
        inputs["day"] = in.day;

    JsonDocument rowList = JsonDocument::array();
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        JsonDocument entry = JsonDocument::object();
        entry["date"] = texts.date;
        entry["morning"] = texts.morning;
        entry["evening"] = texts.evening;
        const auto [morningInstant, eveningInstant] = RowInstants(in, row);
        entry["morningInstant"] = morningInstant.empty() ? JsonDocument(nullptr) : JsonDocument(morningInstant);
        entry["eveningInstant"] = eveningInstant.empty() ? JsonDocument(nullptr) : JsonDocument(eveningInstant);
        entry["noDarkness"] = row.kind == TwilightDayKind::NoDarkness;
        entry["morningClamped"] = row.morningClamped;
        entry["eveningClamped"] = row.eveningClamped;
        rowList.push_back(std::move(entry));
    }

    JsonDocument document = JsonDocument::object();
    document["format"] = "crepulo-table";
    document["version"] = 2;
    document["inputs"] = std::move(inputs);
    document["rows"] = std::move(rowList);
    return JsonText(document);
}

std::optional<std::string> IcsBytes(const TableDescription& description, const std::vector<ScheduleRow>& rows,
                                    std::chrono::sys_seconds stamp)
{
    const ScheduleInput& in = description.input;
    const std::string label = PlaceLabel(description);
    const std::string place = IcsText(label);
    const std::string uidPlace = UidPlace(in);
    const std::string dtstamp = IcsStamp(stamp);

    std::string out;
    out.reserve(512 + rows.size() * 2 * 320);
    AppendIcsLine(out, "BEGIN:VCALENDAR");
    AppendIcsLine(out, "VERSION:2.0");
    AppendIcsLine(out, "PRODID:-//Crepulo//Crepulo Dämmerungszeiten//DE");
    AppendIcsLine(out, "CALSCALE:GREGORIAN");
    AppendIcsLine(out, "X-WR-CALNAME:" + IcsText("Dämmerung " + label));

    struct Kind
    {
        const char* uidWord;
        const char* summary;
        ClockTime ScheduleRow::*time;
    };
    const Kind kinds[] = {
        {"morgen", "Morgendämmerung", &ScheduleRow::morning},
        {"abend", "Abenddämmerung", &ScheduleRow::evening},
    };
    for (const ScheduleRow& row : rows) {
        if (!IsCalendarDate(row.date))
            return std::nullopt;
        const std::string dateText = FormatDate(row.date);
        const std::string dateWord = dateText.substr(0, 4) + dateText.substr(5, 2) + dateText.substr(8, 2);
        const bool summer = TableOffsetMinutes(in, row.date) != in.timeZone * 60;
        const std::string zone = ZoneName(in.timeZone + (summer ? 1 : 0)) + (summer ? " (Sommerzeit)" : "");
        for (const Kind& kind : kinds) {
            const ClockTime time = row.*kind.time;
            const std::optional<TableInstant> instant = InstantOf(in, row.date, time);
            if (!instant)
                return std::nullopt;
            AppendIcsLine(out, "BEGIN:VEVENT");
            AppendIcsLine(out, "UID:" + dateWord + "-" + kind.uidWord + "-" + uidPlace + "@crepulo");
            AppendIcsLine(out, "DTSTAMP:" + dtstamp);
            AppendIcsLine(out, "DTSTART:" + IcsStamp(instant->utc));
            AppendIcsLine(out, std::string("SUMMARY:") + kind.summary);
            AppendIcsLine(out, "LOCATION:" + place);
            AppendIcsLine(out, "DESCRIPTION:" + IcsText(std::string(kind.summary) + " " + FormatTime(time) + " Uhr am "
                                                        + dateText + ", Zeitzone " + zone + ", " + label));
            AppendIcsLine(out, "TRANSP:TRANSPARENT");
            AppendIcsLine(out, "END:VEVENT");
        }
    }
    AppendIcsLine(out, "END:VCALENDAR");
    return out;
}

std::optional<std::string> TableFormatBytes(TableFormat format, const TableDescription& description,
                                            const std::vector<ScheduleRow>& rows, std::chrono::sys_seconds stamp)
{
    switch (format) {
    case TableFormat::Text:
        return ExportTableBytes(rows);
    case TableFormat::Csv:
        return CsvBytes(description.input, rows);
    case TableFormat::Json:
        return JsonBytes(description, rows);
    case TableFormat::Ics:
        return IcsBytes(description, rows, stamp);
    }
    return std::nullopt;
}

std::string ClipboardText(const std::vector<ScheduleRow>& rows)
{
    std::string out;
    out.reserve(rows.size() * 25);
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        out += texts.date + "\t\t" + texts.morning + "\t\t" + texts.evening + "\n";
    }
    return out;
}
