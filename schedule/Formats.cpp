/*
 * Turns a table's rows and description into CSV, JSON, iCalendar and clipboard text, each built
 * from the rows' texts (TextsOf). The UTF-8 helpers decode the input one code point at a time and
 * encode it again, so JSON strings and iCalendar TEXT values come out as valid UTF-8 even from
 * malformed bytes. ToUtc is the one conversion from a table time to UTC, and both TableTimeToUtc
 * and the iCalendar events rely on it. TableFormatBytes picks the writer for a format, and
 * AppendIcsLine folds every iCalendar line as it is appended.
 */
#include "schedule/Formats.h"

#include "locations/Locations.h"
#include "schedule/Export.h"
#include "schedule/FieldRules.h"

#include <cstdio>

namespace {

// ---- UTF-8 -------------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[i...] and its length in bytes; a malformed or cut-off
// sequence gives U+FFFD for its first byte alone.
char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length)
{
    // Callers must pass i < text.size(); a byte below 0x80 is ASCII and stands for itself.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    std::size_t n = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    // The lead byte's high bits give the sequence length: 110xxxxx two bytes, 1110xxxx three,
    // 11110xxx four. A continuation byte or 0xF8..0xFF as lead leaves n at 0.
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    }
    // Length is set to 1 before any failure, so the caller moves on by a single byte and
    // resynchronises. For example, "\xC3A" gives U+FFFD and then 'A'.
    length = 1;
    if (n == 0 || i + n > text.size())
        return kReplacement;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        // Each continuation byte adds six bits. For C3 A4 the lead gives 0x03, and (0x03 << 6) |
        // 0x24 = 0xE4 ('ä'), which is at least the two-byte minimum of 0x80. C0 80 would give 0
        // and be rejected as overlong.
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values beyond Unicode are no characters.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    length = n;
    return c;
}

// The branch is chosen by the number of significant bits. It expects a code point no higher than
// 0x10FFFF that is not a surrogate, which is all DecodeAt ever returns.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Calls `emit` with every code point of `text`, malformed bytes as U+FFFD.
template <class Emit>
void ForEachCodePoint(std::string_view text, Emit emit)
{
    // The loop ends because DecodeAt always sets length to at least 1.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        emit(DecodeAt(text, i, length));
        i += length;
    }
}

// ---- small texts -------------------------------------------------------

// "UTC+1", "UTC-3", "UTC+0".
std::string ZoneName(int hours)
{
    // The sign is written separately from the magnitude, so -3 gives "UTC-3" and 0 gives "UTC+0".
    return std::string("UTC") + (hours < 0 ? "-" : "+") + std::to_string(hours < 0 ? -hours : hours);
}

// Whether the table's times of `date` carry the summer hour.
bool SummerHourApplies(const ScheduleInput& input, const TableDate& date)
{
    // Both the summer-time switch and the date test must hold for the extra hour to apply.
    return input.summerTime && SummerHourOnDate(date);
}

// The UTC moment of a table time: minus the time zone and, where the table
// added it, the summer hour.
std::chrono::sys_time<std::chrono::minutes> ToUtc(int timeZone, bool summerHour, const TableDate& date,
                                                  ClockTime time)
{
    using namespace std::chrono;
    // The local date and clock time are first read as though they were UTC, and then the offset is
    // subtracted. With zone 1 and the summer hour, 05:00 on 2009-06-21 becomes 03:00 UTC. On the
    // same date, 00:30 becomes 22:30 on 2009-06-20, because sys_days arithmetic carries across
    // days.
    const year_month_day localDay{year{date.year}, month{unsigned(date.month)}, day{unsigned(date.day)}};
    const int offsetMinutes = timeZone * 60 + (summerHour ? 60 : 0);
    return sys_days{localDay} + minutes{time.hour * 60 + time.minute} - minutes{offsetMinutes};
}

} // namespace

// ---- JSON ----------------------------------------------------------------

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    ForEachCodePoint(text, [&](char32_t c) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                AppendUtf8(out, c);
            }
        }
    });
    out += '"';
    return out;
}

namespace {

// Period::None and any value outside the enum both fall through to "none".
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
    // The escaping here is the iCalendar TEXT escaping, not JSON's. For example, "a,b" becomes
    // "a\,b".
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
    // A fold begins its new line with a space, and that space counts as one octet, so lineOctets
    // restarts at 1. For example, 80 ASCII octets give a line of 75 octets, then "\r\n " and 5
    // more, for 6 octets on the second line. A multi-byte character that would pass 75 moves to
    // the next line whole.
    constexpr std::size_t kMaxOctets = 75;
    std::size_t lineOctets = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t length = 1;
        DecodeAt(line, i, length);  // lines are valid UTF-8 here; this only finds the sequence's end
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
    // Flooring to days keeps the time of day non-negative even for moments before 1970. The text
    // has the form YYYYMMDDTHHMMSSZ.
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
    // The computed integer degrees are written unsigned, with a hemisphere letter. Zero counts as
    // E and N. For example, longitude -3, latitude 40 and zone 0 give "3W-40N-UTC+0".
    const int lon = input.longitude;
    const int lat = input.latitude;
    return std::to_string(lon < 0 ? -lon : lon) + (lon < 0 ? "W" : "E") + "-" + std::to_string(lat < 0 ? -lat : lat)
           + (lat < 0 ? "S" : "N") + "-" + ZoneName(input.timeZone);
}

} // namespace

TableDescription DescribeTable(const ScheduleInput& input, std::string longitudeText, std::string latitudeText,
                               std::string timeZoneText, std::optional<PlaceChoice> chosen)
{
    // The three texts are compared before they are moved into d, since moving them first would
    // leave the comparison with moved-from strings. The place names are kept only when longitude
    // and latitude parse to exactly the place's values as float and the leading integer of the
    // zone text equals the place's zone.
    TableDescription d;
    d.input = input;
    if (chosen) {
        const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(chosen->country, chosen->position));
        const std::optional<float> lon = LeadingFloat(longitudeText);
        const std::optional<float> lat = LeadingFloat(latitudeText);
        if (lon && lat && *lon == float(place.longitude) && *lat == float(place.latitude)
            && LeadingInteger(timeZoneText) == place.timeZone)
            d.gazetteer = GazetteerPlace{CountryName(chosen->country),
                                         PlaceName(PlaceRow(chosen->country, chosen->position))};
    }
    d.longitudeText = std::move(longitudeText);
    d.latitudeText = std::move(latitudeText);
    d.timeZoneText = std::move(timeZoneText);
    return d;
}

PlaceFieldTexts FieldTextsOfPlace(const PlaceChoice& choice)
{
    // These are the texts the fields get when a list entry is chosen. They are also what
    // DescribeTable compares against.
    const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(choice.country, choice.position));
    return PlaceFieldTexts{FormatThreeDecimals(place.longitude), FormatThreeDecimals(place.latitude),
                           std::to_string(place.timeZone)};
}

std::string PlaceLabel(const TableDescription& description)
{
    // A list entry is named by country and place; otherwise the typed texts are shown unchanged.
    if (description.gazetteer)
        return description.gazetteer->country + ", " + description.gazetteer->place;
    return "Länge " + description.longitudeText + ", Breite " + description.latitudeText;
}

const std::vector<TableFormatInfo>& TableFormats()
{
    // The list is built once, on the first call, and the returned reference stays valid for the
    // rest of the program.
    static const std::vector<TableFormatInfo> formats = {
        {TableFormat::Text, "txt", ".txt", "Text (*.txt)"},
        {TableFormat::Csv, "csv", ".csv", "CSV (*.csv)"},
        {TableFormat::Json, "json", ".json", "JSON (*.json)"},
        {TableFormat::Ics, "ics", ".ics", "iCalendar (*.ics)"},
    };
    return formats;
}

std::string CsvBytes(const std::vector<ScheduleRow>& rows)
{
    // A row's texts hold no comma, quote or line break: no field needs quotes.
    std::string out = "date,morning,evening\r\n";
    // The 24 bytes per row are only a size hint; the string grows as needed.
    out.reserve(out.size() + rows.size() * 24);
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        out += texts.date + "," + texts.morning + "," + texts.evening + "\r\n";
    }
    return out;
}

// Fields appear in a fixed order. Each optional field ("month" for Month and Day, "day" for Day
// only) starts with ",\n", so the comma before it is written only when another field follows.
std::string JsonBytes(const TableDescription& description, const std::vector<ScheduleRow>& rows)
{
    const ScheduleInput& in = description.input;
    std::string out = "{\n";
    out += "  \"format\": \"crepulo-table\",\n";
    out += "  \"version\": 1,\n";
    out += "  \"inputs\": {\n";
    if (description.gazetteer)
        out += "    \"place\": {\"country\": " + JsonString(description.gazetteer->country)
               + ", \"name\": " + JsonString(description.gazetteer->place) + "},\n";
    else
        out += "    \"place\": null,\n";
    out += "    \"longitude\": {\"given\": " + JsonString(description.longitudeText)
           + ", \"degrees\": " + std::to_string(in.longitude) + "},\n";
    out += "    \"latitude\": {\"given\": " + JsonString(description.latitudeText)
           + ", \"degrees\": " + std::to_string(in.latitude) + "},\n";
    out += "    \"timeZone\": {\"given\": " + JsonString(description.timeZoneText)
           + ", \"hours\": " + std::to_string(in.timeZone) + "},\n";
    out += std::string("    \"summerTime\": ") + (in.summerTime ? "true" : "false") + ",\n";
    out += "    \"morningOffsetMinutes\": " + std::to_string(in.morningOffsetMinutes) + ",\n";
    out += "    \"notBefore\": " + JsonString(FormatTime(in.notBefore)) + ",\n";
    out += "    \"eveningOffsetMinutes\": " + std::to_string(in.eveningOffsetMinutes) + ",\n";
    out += "    \"notAfter\": " + JsonString(FormatTime(in.notAfter)) + ",\n";
    out += std::string("    \"period\": \"") + PeriodName(in.period) + "\",\n";
    out += "    \"year\": " + std::to_string(in.year);
    if (in.period == Period::Month || in.period == Period::Day)
        out += ",\n    \"month\": " + std::to_string(in.month);
    if (in.period == Period::Day)
        out += ",\n    \"day\": " + std::to_string(in.day);
    out += "\n  },\n";
    out += "  \"rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowTexts texts = TextsOf(rows[i]);
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"date\": " + JsonString(texts.date) + ", \"morning\": " + JsonString(texts.morning)
               + ", \"evening\": " + JsonString(texts.evening) + "}";
    }
    // No rows give "rows": [] on one line; otherwise the closing bracket gets a line of its own.
    out += rows.empty() ? "]\n" : "\n  ]\n";
    out += "}\n";
    return out;
}

std::optional<UtcMinute> TableTimeToUtc(const ScheduleInput& input, const TableDate& date, ClockTime time)
{
    using namespace std::chrono;
    // The date and time are checked first, so ToUtc only ever sees a valid calendar date and a
    // time from 00:00 to 23:59.
    if (!IsCalendarDate(date) || !IsClockTime(time))
        return std::nullopt;
    const sys_time<minutes> utc = ToUtc(input.timeZone, SummerHourApplies(input, date), date, time);
    const sys_days utcDay = floor<days>(utc);
    const year_month_day ymd{utcDay};
    // Because utcDay is the floor, minuteOfDay lies in 0..1439. For example, 1350 gives 22:30.
    const int minuteOfDay = int((utc - utcDay).count());
    return UtcMinute{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), minuteOfDay / 60,
                     minuteOfDay % 60};
}

std::optional<std::string> IcsBytes(const TableDescription& description, const std::vector<ScheduleRow>& rows,
                                    std::chrono::sys_seconds stamp)
{
    const ScheduleInput& in = description.input;
    // The label is escaped once for LOCATION and used raw inside the calendar name and the
    // descriptions, each of which is escaped as a whole.
    const std::string label = PlaceLabel(description);
    const std::string place = IcsText(label);
    const std::string uidPlace = UidPlace(in);
    const std::string dtstamp = IcsStamp(stamp);

    std::string out;
    // This reserve is only a size hint, about 320 bytes per event and two events per row.
    out.reserve(512 + rows.size() * 2 * 320);
    AppendIcsLine(out, "BEGIN:VCALENDAR");
    AppendIcsLine(out, "VERSION:2.0");
    AppendIcsLine(out, "PRODID:-//Crepulo//Crepulo Dämmerungszeiten//DE");
    AppendIcsLine(out, "CALSCALE:GREGORIAN");
    AppendIcsLine(out, "X-WR-CALNAME:" + IcsText("Dämmerung " + label));

    // The pointer to member selects the row's morning or evening time. This lets one loop body
    // write both events, the morning event first.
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
        // A bad date in any row discards everything written so far, and the whole file is nullopt.
        if (!IsCalendarDate(row.date))
            return std::nullopt;
        const std::string dateText = FormatDate(row.date);
        // For a date text laid out as "2009-06-21", this drops the separators at positions 4 and 7
        // and gives "20090621".
        const std::string dateWord = dateText.substr(0, 4) + dateText.substr(5, 2) + dateText.substr(8, 2);
        const bool summer = SummerHourApplies(in, row.date);
        // For zone 1 with the summer hour, this gives "UTC+2 (Sommerzeit)". It is shown only in
        // the description; DTSTART is always UTC.
        const std::string zone = ZoneName(in.timeZone + (summer ? 1 : 0)) + (summer ? " (Sommerzeit)" : "");
        for (const Kind& kind : kinds) {
            const ClockTime time = row.*kind.time;
            if (!IsClockTime(time))
                return std::nullopt;
            AppendIcsLine(out, "BEGIN:VEVENT");
            // The UID depends only on the date, the kind and the computed place and zone. It
            // therefore matches across exports, whereas DTSTAMP changes with each one.
            AppendIcsLine(out, "UID:" + dateWord + "-" + kind.uidWord + "-" + uidPlace + "@crepulo");
            AppendIcsLine(out, "DTSTAMP:" + dtstamp);
            // DTSTART uses the same summer flag as the zone text above, so the event's UTC moment
            // and its description agree.
            AppendIcsLine(out, "DTSTART:" + IcsStamp(ToUtc(in.timeZone, summer, row.date, time)));
            AppendIcsLine(out, std::string("SUMMARY:") + kind.summary);
            AppendIcsLine(out, "LOCATION:" + place);
            // The whole description is escaped, so the ", " separators and any commas in the label
            // come out as "\,".
            AppendIcsLine(out, "DESCRIPTION:" + IcsText(std::string(kind.summary) + " " + FormatTime(time) + " Uhr am "
                                                        + dateText + ", Zeitzone " + zone + ", " + label));
            // TRANSPARENT marks the event as not occupying time in free/busy searches.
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
    // Each of the four formats has a case. Only a value outside the enum reaches the final
    // nullopt.
    switch (format) {
    case TableFormat::Text:
        return ExportTableBytes(rows);
    case TableFormat::Csv:
        return CsvBytes(rows);
    case TableFormat::Json:
        return JsonBytes(description, rows);
    case TableFormat::Ics:
        return IcsBytes(description, rows, stamp);
    }
    return std::nullopt;
}

std::string ClipboardText(const std::vector<ScheduleRow>& rows)
{
    // Each line reads date, two tabs, morning, two tabs, evening, and ends in a bare LF. The
    // reserve is only a size hint.
    std::string out;
    out.reserve(rows.size() * 25);
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        out += texts.date + "\t\t" + texts.morning + "\t\t" + texts.evening + "\n";
    }
    return out;
}
