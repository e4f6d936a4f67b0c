// The CSV, JSON and iCalendar files of many kinds of table, read back by
// Python's csv and json modules, jsonschema and icalendar (Debian's packages,
// through /usr/bin/python3) and compared there with the exported text file of
// the same rows. The script checks every calendar time with its own
// summer-time rule.

#include "schedule/Formats.h"

#include "locations/Locations.h"
#include "schedule/Export.h"
#include "tests/CheckerBatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// One read-back case, naming either a gazetteer place (country and position) or a typed position
// (its three texts and the whole degrees they compute as), together with the period, the morning
// and evening limits, and the number of rows the checker must find.
struct FormatCase
{
    const char* name;
    // A value of 0 or more picks a list place, and WriteFormats then takes the texts and degrees
    // from that place. The value -1 makes it use the typed texts and the whole-degree fields
    // below.
    int country;  // -1: a typed position
    int position;
    const char* longitudeText;  // typed texts (unused for a list place)
    const char* latitudeText;
    const char* timeZoneText;
    // These whole degrees are used only for a typed position. For a list place they stay 0, and
    // the place's own coordinates are used instead.
    int longitude;  // whole degrees the typed texts compute as
    int latitude;
    int timeZone;
    bool summerTime;
    Period period;
    int year;
    int month;
    int day;
    int morningOffset;
    ClockTime notBefore;
    int eveningOffset;
    ClockTime notAfter;
    // This is the row count the checker expects. For example, 2012 gives 366 rows, February 1900
    // gives 28 because 1900 is divisible by 100 but not by 400, and a Day period gives 1.
    std::size_t rows;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The cases cover a changeover Sunday, zones -12 and +12 at the first and last years, a polar
// latitude, a southern one, and typed texts with commas, quotes, backslashes and semicolons. These
// texts must survive CSV and JSON quoting when read by the real parsers.
const FormatCase kCases[] = {
    {"ListPlaceYear2009", 0, 46, "", "", "", 0, 0, 0, true, Period::Year, 2009, 1, 1, 0, {0, 0}, 0, {23, 59}, 365},
    {"ViennaNoSummerTime2010", 15, 13, "", "", "", 0, 0, 0, false, Period::Year, 2010, 1, 1, 0, {0, 0}, 0,
     {23, 59}, 365},
    {"TypedLeapYearWithOffsetsAndLimits", -1, 0, "13.400", "52.500", "1", 13, 52, 1, true, Period::Year, 2012, 1, 1,
     -15, {6, 30}, 10, {21, 0}, 366},
    {"FebruaryMonth1900", 3, 0, "", "", "", 0, 0, 0, true, Period::Month, 1900, 2, 1, 0, {0, 0}, 0, {23, 59}, 28},
    {"MarchChangeoverDay2009", 0, 46, "", "", "", 0, 0, 0, true, Period::Day, 2009, 3, 29, 0, {0, 0}, 0, {23, 59}, 1},
    {"OctoberMonth2010", 0, 46, "", "", "", 0, 0, 0, true, Period::Month, 2010, 10, 1, 0, {0, 0}, 0, {23, 59}, 31},
    {"SouthernHemisphere2011", -1, 0, "18.420", "-33.920", "2", 18, -33, 2, true, Period::Year, 2011, 1, 1, 0,
     {0, 0}, 0, {23, 59}, 365},
    {"PolarNorthMidnightSun", -1, 0, "25.000", "70.000", "1", 25, 70, 1, true, Period::Year, 2009, 1, 1, 0, {0, 0},
     0, {23, 59}, 365},
    {"ZoneMinus12LastYear", -1, 0, "-170.000", "10.000", "-12", -170, 10, -12, true, Period::Year, 2099, 1, 1, 60,
     {0, 0}, 60, {23, 59}, 365},
    {"ZonePlus12FirstYear", -1, 0, "175.500", "-40.900", "12", 175, -40, 12, false, Period::Year, 1900, 1, 1, -60,
     {0, 0}, -60, {23, 59}, 365},
    // The moments of the JSON and the CSV against the calendar: PLZ=46 in 2012,
    // far east with zone +12 and far west with zone -11, summer time on and off.
    {"ListPlaceLeapYear2012", 0, 46, "", "", "", 0, 0, 0, true, Period::Year, 2012, 1, 1, 0, {0, 0}, 0, {23, 59}, 366},
    {"ListPlace2009NoSummerTime", 0, 46, "", "", "", 0, 0, 0, false, Period::Year, 2009, 1, 1, 0, {0, 0}, 0, {23, 59},
     365},
    {"EastOf170Zone12Summer2012", -1, 0, "175.000", "-41.000", "12", 175, -41, 12, true, Period::Year, 2012, 1, 1, 0,
     {0, 0}, 0, {23, 59}, 366},
    {"WestOf170ZoneMinus11Summer2009", -1, 0, "-172.000", "-14.000", "-11", -172, -14, -11, true, Period::Year, 2009,
     1, 1, 0, {0, 0}, 0, {23, 59}, 365},
    {"WestOf170ZoneMinus11NoSummer2012", -1, 0, "-172.000", "-14.000", "-11", -172, -14, -11, false, Period::Year,
     2012, 1, 1, 0, {0, 0}, 0, {23, 59}, 366},
    {"OddTypedTexts", -1, 0, "6,5 \"Ost\"\\ ;,", "51.5abc", " 1", 6, 51, 1, true, Period::Month, 2009, 3, 1, 0,
     {0, 0}, 0, {23, 59}, 31},
};

// Gives the word passed as --period. Period::None, or any value the switch does not list, falls
// through to "none".
const char* PeriodWord(Period p)
{
    switch (p) {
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

// Writes the four files of a case into `dir` and returns the checker's
// arguments for them; `problem` says what kept the files from being made.
struct PreparedCase
{
    // An empty `problem` means all four files were written and `checkArgs` is filled in. Otherwise
    // `checkArgs` is empty.
    std::string problem;
    std::vector<std::string> checkArgs;
};

// Runs the same path the program uses: input, then rows from the calculator, then a description,
// then the four format texts. The directory is created only after the calendar exists, so an early
// return writes nothing.
PreparedCase WriteFormats(const FormatCase& c, const fs::path& dir)
{
    ScheduleInput input;
    std::string longitudeText = c.longitudeText;
    std::string latitudeText = c.latitudeText;
    std::string timeZoneText = c.timeZoneText;
    std::optional<PlaceChoice> chosen;
    // For a list place, the field texts are taken from the place itself. DescribeTable keeps the
    // place's name only while the texts still match its values.
    if (c.country >= 0) {
        chosen = PlaceChoice{c.country, c.position};
        const PlaceFieldTexts texts = FieldTextsOfPlace(*chosen);
        longitudeText = texts.longitude;
        latitudeText = texts.latitude;
        timeZoneText = texts.timeZone;
        // The degrees passed to the calculator come from the place row, not from the case's
        // whole-degree fields, which are 0 for list places.
        const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(c.country, c.position));
        input.longitude = place.longitude;
        input.latitude = place.latitude;
        input.timeZone = place.timeZone;
    } else {
        input.longitude = c.longitude;
        input.latitude = c.latitude;
        input.timeZone = c.timeZone;
    }
    input.summerTime = c.summerTime;
    input.period = c.period;
    input.year = c.year;
    input.month = c.month;
    input.day = c.day;
    input.morningOffsetMinutes = c.morningOffset;
    input.notBefore = c.notBefore;
    input.eveningOffsetMinutes = c.eveningOffset;
    input.notAfter = c.notAfter;

    CTwilightCalc calc;
    const std::vector<ScheduleRow> rows = BuildRows(input, calc);
    const TableDescription description = DescribeTable(input, longitudeText, latitudeText, timeZoneText, chosen);
    // A list case must keep its gazetteer name, and a typed case must have none. Otherwise the
    // JSON place and the calendar labels would not describe the case.
    if (description.gazetteer.has_value() != (c.country >= 0))
        return {"the description's gazetteer place does not follow the case (chosen or typed)", {}};

    // A fixed DTSTAMP keeps the calendar bytes the same on every run.
    const sys_seconds stamp = sys_days{2024y / May / 1} + hours{8};
    const std::optional<std::string> ics = IcsBytes(description, rows, stamp);
    // IcsBytes returns nothing when a row's date or time has no moment. The case then reports this
    // problem instead of writing files.
    if (!ics)
        return {"no calendar was made", {}};
    fs::create_directories(dir);
    WriteFileBytes(dir / "table.txt", ExportTableBytes(rows));
    WriteFileBytes(dir / "table.csv", CsvBytes(input, rows));
    WriteFileBytes(dir / "table.json", JsonBytes(description, rows));
    WriteFileBytes(dir / "table.ics", *ics);

    // --lon, --lat and --tz carry the computed whole degrees. The -given options carry the texts
    // exactly as typed, joined to their option with '=', so the checker can compare both against
    // the JSON inputs' "degrees" and "given" values.
    std::vector<std::string> args = {
        "--txt", (dir / "table.txt").string(),
        "--csv", (dir / "table.csv").string(),
        "--json", (dir / "table.json").string(),
        "--ics", (dir / "table.ics").string(),
        "--schema", CREPULO_TABLE_SCHEMA,
        "--lon", std::to_string(input.longitude),
        "--lat", std::to_string(input.latitude),
        "--tz", std::to_string(input.timeZone),
        "--lon-given=" + longitudeText,
        "--lat-given=" + latitudeText,
        "--tz-given=" + timeZoneText,
        "--summer", c.summerTime ? "1" : "0",
        "--morning-offset=" + std::to_string(c.morningOffset),
        "--evening-offset=" + std::to_string(c.eveningOffset),
        "--not-before", FormatTime(c.notBefore),
        "--not-after", FormatTime(c.notAfter),
        "--period", PeriodWord(c.period),
        "--year", std::to_string(c.year),
        "--month", std::to_string(c.month),
        "--day", std::to_string(c.day),
        "--rows", std::to_string(c.rows),
    };
    // Country and place names are passed only for list places. A typed case has no gazetteer name
    // to compare.
    if (chosen) {
        args.push_back("--country=" + std::string(CountryName(c.country)));
        args.push_back("--place=" + std::string(PlaceName(PlaceRow(c.country, c.position))));
    }
    return {"", args};
}

// Every case's files are written first and read back by one Python process
// (starting Python and its parsers costs more than the check); each case
// then looks at its own report.
class FormatsReadBack : public ::testing::TestWithParam<FormatCase>
{
protected:
    // Holds the outcome for one case: why its files could not be made, or else the checker's
    // report on them.
    struct Result
    {
        std::string problem;
        CheckerReport report;
    };

    // Runs once before any case. It writes every case's files into the scratch folder and runs the
    // check. Each test then reads its own entry by case name.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<ScratchFolder>("crepulo-formats");
        PrepareAndCheckCases(CREPULO_FORMAT_CHECK, s_folder->path, kCases, s_results,
                             [](const FormatCase& c, const fs::path& dir, std::vector<std::string>& check) {
                                 PreparedCase prepared = WriteFormats(c, dir);
                                 // Only a case whose files were written hands its arguments to the
                                 // check. A failed case keeps its problem text and an empty
                                 // report.
                                 if (prepared.problem.empty())
                                     check = std::move(prepared.checkArgs);
                                 return Result{prepared.problem, {}};
                             });
    }

    static void TearDownTestSuite()
    {
        s_results.clear();
        s_folder.reset();
    }

    static inline std::unique_ptr<ScratchFolder> s_folder;
    static inline std::map<std::string, Result> s_results;
};

TEST_P(FormatsReadBack, EveryRowAndEveryUtcTimeMatchesTheTextFile)
{
    // operator[] inserts a default Result if the name is missing. Its report output then lacks
    // "calendar times", so the case still fails.
    const Result& result = s_results[GetParam().name];
    ASSERT_EQ(result.problem, "");
    EXPECT_EQ(result.report.exitCode, 0) << result.report.output;
    // An exit code of 0 is not enough on its own. The output must also mention the calendar times,
    // which shows the check actually reached the time comparison.
    EXPECT_NE(result.report.output.find("calendar times"), std::string::npos) << result.report.output;
}

// Each case's name becomes its test name, so the names must be unique, valid identifiers.
INSTANTIATE_TEST_SUITE_P(Formats, FormatsReadBack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The checker itself must notice a calendar time that is off by the summer
// hour, or it proves nothing.
TEST(FormatsCheck, NoticesAWrongSummerHour)
{
    // The steady-clock count gives this run its own folder under the temporary directory.
    const auto stamp = steady_clock::now().time_since_epoch().count();
    const fs::path dir = fs::temp_directory_path() / ("crepulo-formats-bad-" + std::to_string(stamp));
    fs::create_directories(dir);
    ScheduleInput input;
    input.period = Period::Day;
    input.year = 2009;
    input.month = 6;
    input.day = 21;
    CTwilightCalc calc;
    const std::vector<ScheduleRow> rows = BuildRows(input, calc);
    // The description used for the JSON keeps summer time on. Only the copy passed to IcsBytes has
    // it off, so the calendar is the only file that is wrong.
    const TableDescription d = DescribeTable(input, "6.000", "51.000", "1", PlaceChoice{0, 46});
    ScheduleInput winter = input;
    winter.summerTime = false;  // the calendar made as if the summer hour did not count
    TableDescription wrong = d;
    wrong.input = winter;
    WriteFileBytes(dir / "t.txt", ExportTableBytes(rows));
    WriteFileBytes(dir / "t.csv", CsvBytes(input, rows));
    WriteFileBytes(dir / "t.json", JsonBytes(d, rows));
    // With the summer hour, a 04:34 morning on 21 June at UTC+1 is 02:34 UTC. The wrong calendar
    // writes 03:34 instead, which the checker must reject.
    WriteFileBytes(dir / "t.ics", *IcsBytes(wrong, rows, sys_days{2024y / May / 1}));
    const ChildRun run = RunChild("/usr/bin/python3",
                                  {CREPULO_FORMAT_CHECK, "--txt", (dir / "t.txt").string(), "--csv",
                                   (dir / "t.csv").string(), "--json", (dir / "t.json").string(), "--ics",
                                   (dir / "t.ics").string(), "--schema", CREPULO_TABLE_SCHEMA, "--lon", "6", "--lat",
                                   "51", "--tz", "1", "--lon-given", "6.000", "--lat-given", "51.000", "--tz-given",
                                   "1", "--summer", "1", "--morning-offset", "0", "--evening-offset", "0",
                                   "--not-before", "00:00", "--not-after", "23:59", "--period", "day", "--year",
                                   "2009", "--month", "6", "--day", "21", "--rows", "1", "--country", "Deutschland",
                                   "--place", "PLZ=46"});
    // The folder is removed before the expectations are checked, so a failing run leaves nothing
    // behind.
    fs::remove_all(dir);
    // The checker must fail with exit code 1, and it must fail because of the morning time. The
    // message has to name the expected 02:xx UTC time, not some other difference.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("expected 2009-06-21 02:"), std::string::npos) << run.output;
}

} // namespace
