// The CSV, JSON and iCalendar texts and the clipboard lines, checked against
// hand-made fixtures and against the exported text file of the same rows.

#include "schedule/Formats.h"

#include "schedule/Export.h"
#include "tests/schedule/StartUpTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using namespace std::chrono;

// Every calendar in these tests uses this moment. It appears in the output as
// DTSTAMP:20240501T123005Z.
const sys_seconds kStamp = sys_days{2024y / May / 1} + hours{12} + minutes{30} + seconds{5};

// The lines of a text, each without its line end `eol`.
std::vector<std::string> Lines(const std::string& text, const std::string& eol)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits the text at each `eol`, resuming just past it. For example, "a\r\nb\r\n" gives {"a",
    // "b"}.
    for (std::size_t end; (end = text.find(eol, start)) != std::string::npos; start = end + eol.size())
        lines.push_back(text.substr(start, end - start));
    // A trailing piece without a line end is dropped and flagged here. For example, "a\r\nb" gives
    // {"a"} and fails this check.
    EXPECT_EQ(start, text.size()) << "text does not end with its line end";
    return lines;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again. An empty `from` would never advance.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The content lines of an iCalendar text with the folds undone.
std::vector<std::string> Unfolded(const std::string& ics)
{
    // Deleting every CRLF followed by a space joins each folded continuation back onto its line
    // before the text is split.
    return Lines(Replaced(ics, "\r\n ", ""), "\r\n");
}

std::string LineStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines) {
        // rfind with position 0 only matches at the start, so this tests whether the line begins
        // with `prefix`.
        if (line.rfind(prefix, 0) == 0)
            return line;
    }
    // No real line equals this text, so a missing line fails the comparison and names the prefix
    // it was looking for.
    return "(no " + prefix + " line)";
}

// Builds a description for list place {0, 46} from that place's own field texts, so it keeps its
// name. The fixtures show this name as "Deutschland, PLZ=46".
TableDescription GazetteerDescription(const ScheduleInput& input)
{
    const PlaceFieldTexts texts = FieldTextsOfPlace({0, 46});
    return DescribeTable(input, texts.longitude, texts.latitude, texts.timeZone, PlaceChoice{0, 46});
}

TEST(Csv, DayTableFixture)
{
    // Every line ends with CRLF. An empty row list still gives the heading line.
    EXPECT_EQ(CsvBytes({{{2009, 6, 21}, {4, 34}, {22, 40}}}), "date,morning,evening\r\n2009-06-21,04:34,22:40\r\n");
    EXPECT_EQ(CsvBytes({}), "date,morning,evening\r\n");
}

// Every row line of the CSV is the text file's line with commas for the double tabs.
TEST(Csv, RowsEqualTheTextFileOfALeapYear)
{
    // 2012 is a leap year: 366 rows plus the heading make 367 lines.
    const std::vector<ScheduleRow> rows = StartUpRows(Period::Year, 2012);
    std::vector<std::string> expected = Lines(ExportTableBytes(rows), "\r\n");
    // Only the heading differs in wording. Each row line differs only in its separator, a comma
    // instead of two tabs.
    expected.front() = "date,morning,evening";
    for (std::string& line : expected)
        line = Replaced(line, "\t\t", ",");
    EXPECT_EQ(Lines(CsvBytes(rows), "\r\n"), expected);
    EXPECT_EQ(expected.size(), 367u);
}

TEST(Clipboard, SelectedRowsAreTheTextFileLinesWithLf)
{
    const std::vector<ScheduleRow> year = StartUpRows(Period::Year, 2009);
    // Three rows from the middle of 2009, at indices 170 to 172.
    const std::vector<ScheduleRow> selected(year.begin() + 170, year.begin() + 173);
    std::string lines = ExportTableBytes(selected);
    // Cuts everything up to and including the first CRLF, which removes the heading line.
    lines.erase(0, lines.find("\r\n") + 2);  // no heading
    // Clipboard text is the text file's row lines without a heading and with LF line ends. An
    // empty selection gives an empty string.
    EXPECT_EQ(ClipboardText(selected), Replaced(lines, "\r\n", "\n"));
    EXPECT_EQ(ClipboardText({{{2009, 6, 21}, {4, 34}, {22, 40}}}), "2009-06-21\t\t04:34\t\t22:40\n");
    EXPECT_EQ(ClipboardText({}), "");
}

struct UtcCase
{
    const char* name;
    int timeZone;
    bool summerTime;
    TableDate date;
    ClockTime time;
    const char* expected;  // "YYYY-MM-DD HH:MM" UTC
};

void PrintTo(const UtcCase& c, std::ostream* os) { *os << c.name; }

// Worked by hand: the changeover Sundays count as the calculator counts them
// at hour 0 (29 March 2009 winter, 25 October 2009 summer).
const UtcCase kUtcCases[] = {
    {"NewYearMidnightGoesBackAYear", 1, true, {2009, 1, 1}, {0, 0}, "2008-12-31 23:00"},
    {"MidsummerWithSummerHour", 1, true, {2009, 6, 21}, {4, 34}, "2009-06-21 02:34"},
    {"MidsummerSwitchOff", 1, false, {2009, 6, 21}, {3, 34}, "2009-06-21 02:34"},
    {"MarchChangeoverSundayIsWinter", 1, true, {2009, 3, 29}, {12, 0}, "2009-03-29 11:00"},
    {"DayAfterMarchChangeoverIsSummer", 1, true, {2009, 3, 30}, {12, 0}, "2009-03-30 10:00"},
    {"OctoberChangeoverSundayIsSummer", 1, true, {2009, 10, 25}, {12, 0}, "2009-10-25 10:00"},
    {"DayAfterOctoberChangeoverIsWinter", 1, true, {2009, 10, 26}, {12, 0}, "2009-10-26 11:00"},
    {"SummerMidnightTwoHoursBack", 1, true, {2009, 7, 1}, {1, 0}, "2009-06-30 23:00"},
    {"WestZoneLateEveningNextDay", -5, true, {2009, 12, 31}, {23, 59}, "2010-01-01 04:59"},
    {"ZoneMinus12SummerEvening", -12, true, {2099, 6, 30}, {20, 0}, "2099-07-01 07:00"},
    {"ZonePlus12MorningDayBefore", 12, false, {1900, 3, 1}, {6, 15}, "1900-02-28 18:15"},
    {"ZoneZero", 0, false, {2012, 2, 29}, {17, 5}, "2012-02-29 17:05"},
};

class UtcRule : public ::testing::TestWithParam<UtcCase> {};

TEST_P(UtcRule, TableTimeToUtc)
{
    const UtcCase& c = GetParam();
    ScheduleInput input;
    input.timeZone = c.timeZone;
    input.summerTime = c.summerTime;
    // UTC is the table time minus the zone, minus one more hour when summer time applies. For
    // example, 21 June 04:34 at +1 with summer time gives 02:34. 30 June 20:00 at -12 with summer
    // time gives 31:00, which becomes 07:00 on 1 July.
    const std::optional<UtcMinute> utc = TableTimeToUtc(input, c.date, c.time);
    ASSERT_TRUE(utc.has_value());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", utc->year, utc->month, utc->day, utc->hour,
                  utc->minute);
    EXPECT_EQ(std::string(text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, UtcRule, ::testing::ValuesIn(kUtcCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UtcRule, ValuesThatAreNoDateOrTimeAreRefused)
{
    const ScheduleInput input;
    // These are refused dates: 29 February in the non-leap year 2009, month 13, day 0, and year 0.
    for (const TableDate date : {TableDate{2009, 2, 29}, TableDate{2009, 13, 1}, TableDate{2009, 6, 0}, TableDate{0, 1, 1}})
        EXPECT_FALSE(TableTimeToUtc(input, date, {4, 34}).has_value()) << FormatDate(date);
    // These are refused times: hour 24, minute 60, and a negative hour or minute.
    for (const ClockTime time : {ClockTime{24, 0}, ClockTime{4, 60}, ClockTime{-1, 5}, ClockTime{4, -1}})
        EXPECT_FALSE(TableTimeToUtc(input, {2009, 6, 21}, time).has_value()) << FormatTime(time);
}

TEST(Ics, DayFixture)
{
    ScheduleInput input;
    input.period = Period::Day;
    input.year = 2009;
    input.month = 6;
    input.day = 21;
    const std::optional<std::string> ics
        = IcsBytes(GazetteerDescription(input), {{{2009, 6, 21}, {4, 34}, {22, 40}}}, kStamp);
    ASSERT_TRUE(ics.has_value());
    // Local 04:34 with the summer hour becomes DTSTART 02:34Z, and commas in the text values are
    // escaped as "\,". A DESCRIPTION longer than 75 bytes is folded with CRLF and a space. The UID
    // names the base zone UTC+1, while the description shows UTC+2 (summer time).
    EXPECT_EQ(*ics,
              "BEGIN:VCALENDAR\r\n"
              "VERSION:2.0\r\n"
              "PRODID:-//Crepulo//Crepulo Dämmerungszeiten//DE\r\n"
              "CALSCALE:GREGORIAN\r\n"
              "X-WR-CALNAME:Dämmerung Deutschland\\, PLZ=46\r\n"
              "BEGIN:VEVENT\r\n"
              "UID:20090621-morgen-6E-51N-UTC+1@crepulo\r\n"
              "DTSTAMP:20240501T123005Z\r\n"
              "DTSTART:20090621T023400Z\r\n"
              "SUMMARY:Morgendämmerung\r\n"
              "LOCATION:Deutschland\\, PLZ=46\r\n"
              "DESCRIPTION:Morgendämmerung 04:34 Uhr am 2009-06-21\\, Zeitzone UTC+2 (Somm\r\n"
              " erzeit)\\, Deutschland\\, PLZ=46\r\n"
              "TRANSP:TRANSPARENT\r\n"
              "END:VEVENT\r\n"
              "BEGIN:VEVENT\r\n"
              "UID:20090621-abend-6E-51N-UTC+1@crepulo\r\n"
              "DTSTAMP:20240501T123005Z\r\n"
              "DTSTART:20090621T204000Z\r\n"
              "SUMMARY:Abenddämmerung\r\n"
              "LOCATION:Deutschland\\, PLZ=46\r\n"
              "DESCRIPTION:Abenddämmerung 22:40 Uhr am 2009-06-21\\, Zeitzone UTC+2 (Somme\r\n"
              " rzeit)\\, Deutschland\\, PLZ=46\r\n"
              "TRANSP:TRANSPARENT\r\n"
              "END:VEVENT\r\n"
              "END:VCALENDAR\r\n");
}

// The UID names the computed place, not the typed text: the same device
// position from other texts updates the same events.
TEST(Ics, UidNamesTheComputedPlaceAndZone)
{
    ScheduleInput input;
    input.longitude = -8;
    input.latitude = -34;
    input.timeZone = -3;
    // The typed texts carry decimals, but the description keeps the computed whole degrees -8 and
    // -34 with zone -3, which the UID turns into 8W, 34S and UTC-3.
    const TableDescription typed = DescribeTable(input, "-8.750", "-34.200", "-3", std::nullopt);
    const std::optional<std::string> ics = IcsBytes(typed, {{{2011, 1, 5}, {5, 10}, {20, 30}}}, kStamp);
    ASSERT_TRUE(ics.has_value());
    const std::vector<std::string> lines = Unfolded(*ics);
    EXPECT_EQ(LineStartingWith(lines, "UID:"), "UID:20110105-morgen-8W-34S-UTC-3@crepulo");
    EXPECT_EQ(LineStartingWith(lines, "LOCATION:"), "LOCATION:Länge -8.750\\, Breite -34.200");
    // On 5 January no summer hour is added, so 05:10 at UTC-3 becomes 08:10Z.
    EXPECT_EQ(LineStartingWith(lines, "DTSTART:"), "DTSTART:20110105T081000Z");
}

TEST(Ics, TextValuesAreEscapedAndFoldedWithoutSplittingCharacters)
{
    ScheduleInput input;
    // The text mixes comma, semicolon, backslash, newline, a control byte and multibyte letters.
    // The 60 'x' characters push a fold into the multibyte letters at the end.
    const std::string odd = "a,b;c\\d\ne\x01ÄÖÜäöüß€" + std::string(60, 'x') + "ää";
    const TableDescription typed = DescribeTable(input, odd, "51", "1", std::nullopt);
    const std::optional<std::string> ics = IcsBytes(typed, {{{2009, 1, 5}, {8, 10}, {16, 30}}}, kStamp);
    ASSERT_TRUE(ics.has_value());
    for (const std::string& line : Lines(*ics, "\r\n")) {
        // No physical line may exceed 75 bytes, counting the fold's leading space.
        EXPECT_LE(line.size(), 75u) << line;
        // A fold never leaves a lone continuation byte at either end of a line.
        if (!line.empty()) {
            // A last byte of the form 11xxxxxx is the lead byte of a split character. A first
            // content byte of the form 10xxxxxx is a continuation byte cut from its start.
            EXPECT_NE(static_cast<unsigned char>(line.back()) & 0xC0, 0xC0) << line;
            // A continuation line begins with the fold space, so the check looks at the byte after
            // it.
            const std::size_t first = line[0] == ' ' ? 1 : 0;
            if (line.size() > first) {
                EXPECT_NE(static_cast<unsigned char>(line[first]) & 0xC0, 0x80) << line;
            }
        }
    }
    // After unfolding, the escapes read as follows: "," becomes "\,", ";" becomes "\;", a
    // backslash is doubled, a newline becomes "\n", and the control byte becomes a space. The
    // letters come through whole.
    EXPECT_EQ(LineStartingWith(Unfolded(*ics), "LOCATION:"),
              "LOCATION:Länge a\\,b\\;c\\\\d\\ne ÄÖÜäöüß€" + std::string(60, 'x') + "ää\\, Breite 51");
}

// A limit typed beyond the day ("Nicht vor" 24:00, -1:00) gives a time with no
// moment; so does a day typed beyond its month.
TEST(Ics, RowsWithoutAMomentGiveNoCalendar)
{
    const TableDescription d = GazetteerDescription(ScheduleInput{});
    // An evening of 24:00, a morning of -1:00, minute 60, and 29 February 2009 each have no
    // moment. Any one of them refuses the whole calendar.
    EXPECT_FALSE(IcsBytes(d, {{{2009, 6, 21}, {4, 34}, {24, 0}}}, kStamp).has_value());
    EXPECT_FALSE(IcsBytes(d, {{{2009, 6, 21}, {-1, 0}, {22, 40}}}, kStamp).has_value());
    EXPECT_FALSE(IcsBytes(d, {{{2009, 6, 21}, {4, 60}, {22, 40}}}, kStamp).has_value());
    EXPECT_FALSE(IcsBytes(d, {{{2009, 2, 29}, {4, 34}, {22, 40}}}, kStamp).has_value());
    // An empty row list still yields a calendar.
    EXPECT_TRUE(IcsBytes(d, {}, kStamp).has_value());
}

TEST(Json, DayFixture)
{
    ScheduleInput input;
    input.period = Period::Day;
    input.year = 2009;
    input.month = 6;
    input.day = 21;
    input.morningOffsetMinutes = -15;
    input.notBefore = {6, 30};
    input.eveningOffsetMinutes = 10;
    input.notAfter = {21, 0};
    // The offsets and limits appear as typed in "inputs". Keys keep a fixed order with two-space
    // indentation, and each row sits on one line.
    EXPECT_EQ(JsonBytes(GazetteerDescription(input), {{{2009, 6, 21}, {6, 30}, {21, 0}}}),
              "{\n"
              "  \"format\": \"crepulo-table\",\n"
              "  \"version\": 1,\n"
              "  \"inputs\": {\n"
              "    \"place\": {\"country\": \"Deutschland\", \"name\": \"PLZ=46\"},\n"
              "    \"longitude\": {\"given\": \"6.000\", \"degrees\": 6},\n"
              "    \"latitude\": {\"given\": \"51.000\", \"degrees\": 51},\n"
              "    \"timeZone\": {\"given\": \"1\", \"hours\": 1},\n"
              "    \"summerTime\": true,\n"
              "    \"morningOffsetMinutes\": -15,\n"
              "    \"notBefore\": \"06:30\",\n"
              "    \"eveningOffsetMinutes\": 10,\n"
              "    \"notAfter\": \"21:00\",\n"
              "    \"period\": \"day\",\n"
              "    \"year\": 2009,\n"
              "    \"month\": 6,\n"
              "    \"day\": 21\n"
              "  },\n"
              "  \"rows\": [\n"
              "    {\"date\": \"2009-06-21\", \"morning\": \"06:30\", \"evening\": \"21:00\"}\n"
              "  ]\n"
              "}\n");
}

TEST(Json, StringsAreEscapedAndMalformedBytesReplaced)
{
    ScheduleInput input;
    input.period = Period::Year;
    // The texts hold quotes and a backslash, a tab and the control byte 0x01, and two bytes that
    // are not valid UTF-8 (0xFF and a lone 0xC3).
    const TableDescription d = DescribeTable(input, "6,5 \"Ost\"\\", "51\t\x01", "\xFF" "1\xC3", std::nullopt);
    const std::string json = JsonBytes(d, {});
    EXPECT_NE(json.find("\"longitude\": {\"given\": \"6,5 \\\"Ost\\\"\\\\\", \"degrees\": 6}"), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"latitude\": {\"given\": \"51\\t\\u0001\""), std::string::npos) << json;
    // Each malformed byte is replaced by U+FFFD, written as EF BF BD.
    EXPECT_NE(json.find("\"timeZone\": {\"given\": \"\xEF\xBF\xBD" "1\xEF\xBF\xBD\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"place\": null"), std::string::npos);
    EXPECT_NE(json.find("\"rows\": []"), std::string::npos);
    // No place gives null, and no rows give an empty array. A Year period writes no "month" key.
    EXPECT_EQ(json.find("\"month\""), std::string::npos);
}

TEST(Description, ListPlaceIsNamedOnlyWhileItsValuesAreKept)
{
    const ScheduleInput input;
    // A list place's texts are its whole degrees with three decimals, plus the zone number.
    const PlaceFieldTexts texts = FieldTextsOfPlace({15, 13});  // Österreich, Wien
    EXPECT_EQ(texts.longitude, "16.000");
    EXPECT_EQ(texts.latitude, "48.000");
    EXPECT_EQ(texts.timeZone, "1");
    const TableDescription chosen = DescribeTable(input, texts.longitude, texts.latitude, texts.timeZone,
                                                  PlaceChoice{15, 13});
    ASSERT_TRUE(chosen.gazetteer.has_value());
    EXPECT_EQ(chosen.gazetteer->country, "Österreich");
    EXPECT_EQ(chosen.gazetteer->place, "Wien");
    EXPECT_EQ(PlaceLabel(chosen), "Österreich, Wien");

    // A longitude of 16.350 instead of 16.000 drops the gazetteer name. The label then falls back
    // to the typed longitude and latitude texts.
    const TableDescription typedOver = DescribeTable(input, "16.350", "48.000", "1", PlaceChoice{15, 13});
    EXPECT_FALSE(typedOver.gazetteer.has_value());
    EXPECT_EQ(PlaceLabel(typedOver), "Länge 16.350, Breite 48.000");
    // A zone of 2 instead of the place's 1 also drops the name, even though both coordinates still
    // match.
    EXPECT_FALSE(DescribeTable(input, "16.000", "48.000", "2", PlaceChoice{15, 13}).gazetteer.has_value());
}

TEST(FormatNames, TextFormatIsTheExportedFile)
{
    const ScheduleInput input;
    const std::vector<ScheduleRow> rows = StartUpRows(Period::Month, 2009, 2);
    // The Text format must be byte for byte the exported table file. The description and stamp do
    // not affect it.
    EXPECT_EQ(TableFormatBytes(TableFormat::Text, GazetteerDescription(input), rows, kStamp), ExportTableBytes(rows));
}

} // namespace
