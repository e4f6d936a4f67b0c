/*
 * Runs the built crepulo-cli as a separate process and checks its exact output bytes, its exit
 * codes and the German messages it writes to standard error. Across these tests, 0 means success,
 * 1 means an output could not be opened or written, and 2 means the input was refused. Most tests
 * are parameterized suites: each reads a table of cases, runs the command through RunCli, and
 * compares the result with fixed bytes or with a second run that should be equal. CliFormats
 * writes every case's files once in SetUpTestSuite, and an external checker then reads them all
 * back. The CREPULO_CLI_CHART and CREPULO_CLI_SKY builds add cases for chart, sheet, check and
 * compare.
 */
#include "tests/CheckerBatch.h"
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>
#ifdef CREPULO_CLI_SKY
#include <nlohmann/json.hpp>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// The heading of every text table is 22 + 1 + 15 + 1 + 14 + 2 = 55 bytes, counting each \xE4
// escape as one byte. Each data line, such as "2009-06-21\t\t04:34\t\t22:40\r\n", is 26 bytes, so
// a table of n days is 55 + 26·n bytes; several size checks below rely on this.
const std::string kHeading = "Datum (Jahr-Monat-Tag)\tMorgend\xE4mmerung\tAbendd\xE4mmerung\r\n";

// One single-day run of "table": the options after the command and the data line it must write
// under kHeading.
struct DayCase
{
    // Becomes the gtest name through the generator at INSTANTIATE_TEST_SUITE_P, so it must be
    // unique and usable as an identifier.
    const char* name;
    // Appended after "table"; both "--year 2009" and "--year=2009" spellings appear in the cases.
    std::vector<std::string> args;
    // nullptr means only the size is checked: 55 + 26 = 81 bytes for one day.
    const char* line;  // the data line without its CR LF
};
// gtest calls this to print a failing parameter, so a failure names the case instead of dumping
// the struct's bytes.
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

// WithoutSummerTime gives both times one hour earlier than StartUpPlaceMidsummer for the same
// date. In OffsetsThenLimits, 04:34 − 34 = 04:00 is raised to the not-before limit 04:30, and
// 22:40 + 20 = 23:00 is lowered to the not-after limit 22:50, so offsets apply before limits.
// OnlyWholeDegreesCount expects 13.750 and 52.9 to act as 13 and 52.
const DayCase kDayCases[] = {
    {"StartUpPlaceMidsummer", {"--year", "2009", "--month", "6", "--day", "21"}, "2009-06-21\t\t04:34\t\t22:40"},
    {"WithoutSummerTime", {"--year=2009", "--month=6", "--day=21", "--no-summer-time"}, "2009-06-21\t\t03:34\t\t21:40"},
    {"NamedStartUpPlace", {"--country", "Deutschland", "--place", "PLZ=46", "--year", "2009", "--month", "12",
                           "--day", "21"}, "2009-12-21\t\t07:56\t\t17:10"},
    {"TypedPlaceOnChangeoverSunday", {"--longitude", "10", "--latitude", "52", "--year", "2011", "--month", "3",
                                      "--day", "27"}, "2011-03-27\t\t05:32\t\t19:17"},
    {"OnlyWholeDegreesCount", {"--longitude", "13.750", "--latitude", "52.9", "--no-summer-time", "--year", "2012",
                               "--month", "2", "--day", "29"}, "2012-02-29\t\t06:20\t\t18:19"},
    {"LondonByName", {"--country", "England", "--place", "London", "--no-summer-time", "--year", "2000", "--month",
                      "1", "--day", "1"}, "2000-01-01\t\t07:23\t\t16:42"},
    {"EquatorTypedOverAPlace", {"--country", "Finnland", "--longitude", "0", "--latitude", "-0.750", "--timezone",
                                "0", "--no-summer-time", "--year", "2009", "--month", "6", "--day", "21"},
     "2009-06-21\t\t05:35\t\t18:27"},
    // No darkness: the morning is the true midnight, 22:21 UTC, in summer time at zone 2.
    {"PolarDayInOulu", {"--country", "Finnland", "--place", "Oulu", "--year", "2009", "--month", "6", "--day", "21"},
     "2009-06-21\t\t01:21\t\t23:59"},
    {"OffsetsThenLimits", {"--year", "2009", "--month", "6", "--day", "21", "--morning-offset", "-34",
                           "--not-before", "04:30", "--evening-offset", "20", "--not-after", "22:50"},
     "2009-06-21\t\t04:30\t\t22:50"},
    {"CountryAndPlaceByNumber", {"--country", "6", "--place", "3", "--year", "2009", "--month", "6", "--day", "21"},
     nullptr},
};
// An empty fixture; the cases come only from the parameter.
class CliDayTable : public ::testing::TestWithParam<DayCase> {};

TEST_P(CliDayTable, WritesTheExportBytes)
{
    // GetParam() refers into kDayCases, which lives for the whole program, so the reference stays
    // valid.
    const DayCase& c = GetParam();
    // The command name must come first, so the case's options are appended after it.
    std::vector<std::string> args{"table"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Runs with no stdout target, so standard output is captured to a temporary file.
    const CliRun run = RunCli(args);
    // ASSERT stops here so the byte checks below do not pile up noise when the command failed; the
    // error text is shown instead.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A successful run must write nothing to standard error, not even warnings.
    EXPECT_EQ(run.err, "");
    // With a line given, the whole output must equal the heading, that line and CR LF; otherwise
    // only the one-row size is known.
    if (c.line)
        EXPECT_EQ(run.out, kHeading + c.line + "\r\n");
    else
        EXPECT_EQ(run.out.size(), 81u);
}
// The lambda turns each case's name into the test name, for example
// Cli/CliDayTable.WritesTheExportBytes/LondonByName.
INSTANTIATE_TEST_SUITE_P(Cli, CliDayTable, ::testing::ValuesIn(kDayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Le Havre (position 3 in Frankreich) is 0 E, 49 N, zone 1, the same as typing them.
TEST(Cli, PlaceByPositionEqualsItsTypedCoordinates)
{
    // Without --month the period is the whole year 2009, so every day's times must match the typed
    // run, not just one date.
    const CliRun byPlace = RunCli({"table", "--country", "Frankreich", "--place", "3", "--year", "2009"});
    // Whole degrees and the place's zone are typed; the three-decimal spelling must give the same
    // table as the gazetteer entry.
    const CliRun typed = RunCli({"table", "--longitude", "0.000", "--latitude", "49.000", "--timezone", "1",
                                 "--year", "2009"});
    // Only byPlace is asserted; if the typed run failed, the equality check below fails anyway.
    ASSERT_EQ(byPlace.exitCode, 0) << byPlace.err;
    // Byte equality over 365 rows means the chosen place passes exactly these coordinates and
    // zone.
    EXPECT_EQ(byPlace.out, typed.out);
    // Rules out both runs falling back to the start-up place, which would also make them equal.
    EXPECT_NE(byPlace.out, RunCli({"table", "--year", "2009"}).out);
}

// The expected sizes follow from 55 + 26·days.
TEST(Cli, PeriodsGiveTheExpectedSizes)
{
    const CliRun year2009 = RunCli({"table", "--year", "2009"});
    const CliRun year2012 = RunCli({"table", "--year", "2012"});
    const CliRun february1900 = RunCli({"table", "--year", "1900", "--month", "2"});
    // 2009 has 365 days: 55 + 365·26 = 9545.
    EXPECT_EQ(year2009.out.size(), 9545u);
    // 2012 is a leap year: 55 + 366·26 = 9571.
    EXPECT_EQ(year2012.out.size(), 9571u);
    // 1900 is divisible by 100 but not by 400, so its February has 28 days.
    EXPECT_EQ(february1900.out.size(), 55u + 28u * 26u);
    // The output starts with the heading bytes, including the single-byte umlauts.
    EXPECT_EQ(year2009.out.substr(0, kHeading.size()), kHeading);
    // A full-year table holds the same midsummer line as the single-day case.
    EXPECT_NE(year2009.out.find("2009-06-21\t\t04:34\t\t22:40\r\n"), std::string::npos);
    // Only a leap year can hold this date.
    EXPECT_NE(year2012.out.find("2012-02-29\t\t"), std::string::npos);
    // The last row starts 26 bytes before the end; its first 10 bytes are the final date.
    EXPECT_EQ(year2012.out.substr(year2012.out.size() - 26, 10), "2012-12-31");
}

// Expects the option-less run to equal a run with the start-up values spelled out.
TEST(Cli, DefaultsAreTheStartUpValuesForTheCurrentYear)
{
    using namespace std::chrono;
    // Takes the year from the system clock's date, to match the default period.
    const int year = int(year_month_day{floor<days>(system_clock::now())}.year());
    const CliRun byDefault = RunCli({"table"});
    // Country 0 and place 46 are given by number, with zero offsets and limits spanning the whole
    // day, so they change nothing.
    const CliRun explicitValues = RunCli({"table", "--country", "0", "--place", "46", "--year", std::to_string(year),
                                          "--morning-offset", "0", "--not-before", "00:00", "--evening-offset", "0",
                                          "--not-after", "23:59"});
    // Asserted first, since sizes and dates below mean nothing on a failed run.
    ASSERT_EQ(byDefault.exitCode, 0) << byDefault.err;
    EXPECT_EQ(byDefault.out, explicitValues.out);
    // The Gregorian rule: for example 2024 is leap, 2100 is not, and 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // A default run covers the whole current year.
    EXPECT_EQ(byDefault.out.size(), 55u + (leap ? 366u : 365u) * 26u);
    // The first data row begins right after the 55-byte heading and must be 1 January of this
    // year.
    EXPECT_EQ(byDefault.out.substr(55, 10), std::to_string(year) + "-01-01");
}

// Gives each test a fresh scratch folder for files written through --output.
class CliFiles : public ::testing::Test
{
protected:
    // Declared before m_dir because members are initialized in declaration order; m_dir binds to
    // this object's path.
    ScratchFolder m_folder{"crepulo-cli-files"};
    // A shorthand reference; it is valid only while m_folder exists, which is the fixture's
    // lifetime.
    const fs::path& m_dir = m_folder.path;
};

TEST_F(CliFiles, OutputFileHoldsTheSameBytesAsStandardOutput)
{
    // The non-ASCII letters and spaces in the name test that the path reaches the file system
    // unchanged through the shell quoting.
    const fs::path path = m_dir / "Crepulo - Land-Österreich - Stadt-Wien.txt";
    // The country and place are given by name with an umlaut.
    const CliRun toFile = RunCli({"table", "--country", "Österreich", "--place", "Wien", "--year", "2009",
                                  "--output", path.string()});
    // An open or write failure would show as exit code 1, with its reason printed here.
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    // With --output set, nothing may go to standard output.
    EXPECT_EQ(toFile.out, "");
    // Countries and places are given by number here, 15 and 13, the positions the places listing
    // gives Österreich and Wien, so the file must equal this run's standard output.
    EXPECT_EQ(ReadFileBytes(path), RunCli({"table", "--country", "15", "--place", "13", "--year", "2009"}).out);
}

TEST_F(CliFiles, UnopenableFileIsReportedWithExitCode1)
{
    // The parent folder "missing" is never created, so opening the file must fail.
    const fs::path path = m_dir / "missing" / "table.txt";
    // Only the output is given; all other options keep their start-up values.
    const CliRun run = RunCli({"table", "--output", path.string()});
    EXPECT_EQ(run.exitCode, 1);
    // The whole message is compared, including the quoted path and the reason.
    EXPECT_EQ(run.err, "Konnte \"" + path.string() + "\" nicht zum schreiben öffnen. Grund: Ordner fehlt.\n");
    // A failed open must not leave a file behind.
    EXPECT_FALSE(fs::exists(path));
}

// /dev/full accepts an open but fails every write, so these runs exercise the write path, not the
// open path.
TEST_F(CliFiles, WriteErrorsAreReportedWithExitCode1)
{
    // Systems without this device skip the test rather than fail it.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Here --output names the device.
    const CliRun toFile = RunCli({"table", "--year", "2009", "--output", "/dev/full"});
    EXPECT_EQ(toFile.exitCode, 1);
    // The message must name the file that could not be written.
    EXPECT_NE(toFile.err.find("/dev/full"), std::string::npos);
    // Here the shell points standard output at the device through RunCli's stdoutTarget.
    const CliRun toStdout = RunCli({"table", "--year", "2009"}, "/dev/full");
    EXPECT_EQ(toStdout.exitCode, 1);
    // Only a non-empty message is required for standard output, not its wording.
    EXPECT_NE(toStdout.err, "");
}

// "crepulo-cli table --output -h" printed the help instead of writing "-h".
TEST_F(CliFiles, OutputNamedDashHIsAFileNotHelp)
{
    // The run's working folder is set so the relative name "-h" lands in the scratch folder.
    CliSetting inFolder;
    inFolder.workingDir = m_dir.string();
    // "-h" follows --output and must be taken as its value, not as the help option.
    const CliRun run = RunCli({"table", "--year", "2009", "--output", "-h"}, inFolder);
    // A help run would also exit with 0, so the file check below is what tells the two apart.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The file must hold exactly the table that standard output gets.
    EXPECT_EQ(ReadFileBytes(m_dir / "-h"), RunCli({"table", "--year", "2009"}).out);
}

#ifdef CREPULO_CLI_CHART
// The chart paints in a helper program; without it the command says so, and
// still reads its options and shows its help by itself.
TEST_F(CliFiles, ChartWithoutItsPaintHelperIsReported)
{
    // A copy of the binary alone in the scratch folder, with no paint helper next to it.
    const fs::path lonely = m_dir / "crepulo-cli";
    // This throws if the target already exists; the fixture's fresh folder keeps it absent.
    fs::copy_file(CREPULO_CLI_PATH, lonely);
    CliSetting alone;
    alone.program = lonely.string();
    // The output path is absolute, so it lands in the scratch folder even though no working folder
    // is set.
    const CliRun run = RunCli({"chart", "--year", "2009", "--output", (m_dir / "b.png").string()}, alone);
    // Failing to start the helper counts as an output failure, exit code 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Das Zeichenprogramm \""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("crepulo-cli-paint\" konnte nicht gestartet werden"), std::string::npos) << run.err;
    // A failed paint must not leave a partly written image.
    EXPECT_FALSE(fs::exists(m_dir / "b.png"));

    // The year 2100 is refused with exit code 2 before any painting, so the relative "b.png" is
    // never written.
    EXPECT_EQ(RunCli({"chart", "--year", "2100", "--output", "b.png"}, alone).exitCode, 2);
    // The help works without the helper.
    const CliRun help = RunCli({"chart", "--help"}, alone);
    EXPECT_EQ(help.exitCode, 0);
    // The chart's help lists its own options, such as the colour option.
    EXPECT_NE(help.out.find("--morning-colour"), std::string::npos);
}
#endif

// The commands that only compute start without Qt: the dynamic loader, asked to
// name what it loads, names the C library and no Qt library.
TEST(Cli, ComputingCommandsLoadNoQtLibrary)
{
    // LD_DEBUG is read by the glibc dynamic loader; "libs" makes it report library search and
    // loading on standard error.
    CliSetting traced;
    // Goes into RunCli's "env" prefix, so only the traced command sees it.
    traced.environment = "LD_DEBUG=libs";
    // Each entry is a full argument list; these are commands that only compute or print text.
    std::vector<std::vector<std::string>> commands{{"table", "--year", "2009"}, {"places"}, {"--help"},
                                                   {"--version"}, {"table", "--help"},
                                                   {"table", "--year", "2009", "--format", "csv"},
                                                   {"table", "--year", "2009", "--format", "json"},
                                                   {"table", "--year", "2009", "--format", "ics"}};
#ifdef CREPULO_CLI_CHART
    // The chart and sheet help must not need Qt, even in builds that have those commands.
    commands.push_back({"chart", "--help"});
    commands.push_back({"sheet", "--help"});
#endif
#ifdef CREPULO_CLI_SKY
    // check and compare, with every format they offer, must also start without Qt.
    commands.push_back({"check", "--year", "2009", "--longitude", "6.95", "--format", "json"});
    commands.push_back({"compare", "--year", "2009", "--format", "csv"});
    commands.push_back({"compare", "--help"});
#endif
    // Each command runs in its own process, so the loader reports its libraries afresh each time.
    for (const std::vector<std::string>& args : commands) {
        const CliRun run = RunCli(args, traced);
        // Only the first argument is printed on failure, to identify the command.
        EXPECT_EQ(run.exitCode, 0) << args.front();
        // Proves the tracing took effect; without loader output, the absence of libQt below would
        // prove nothing.
        EXPECT_NE(run.err.find("libc.so"), std::string::npos) << args.front();
        // Any library whose name starts with libQt fails the case, and the full trace is printed.
        EXPECT_EQ(run.err.find("libQt"), std::string::npos) << args.front() << "\n" << run.err;
    }
}

// One refused option set for "table": the options after the command and a part of the message.
struct BadCase
{
    // Becomes the test name.
    const char* name;
    // Appended after "table".
    std::vector<std::string> args;
    // Matched with find, so it may be any substring of the message.
    const char* message;  // a part of the message on standard error
};
// Lets gtest print the case by name.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// CountryIndexTooLarge uses 22 because the places listing has 22 countries, numbered 0 to 21.
// RowHundredIsNoPlace uses PLZ=100 because the German list holds 100 lines and none of them is
// PLZ=100. The range cases sit one step past each limit, for example 180.5 and −90.01 for the
// coordinates. The date cases take the day range from the month, so February 2009 allows 1 to 28.
const BadCase kBadCases[] = {
    {"UnknownCountry", {"--country", "Atlantis"}, "Unbekanntes Land \"Atlantis\""},
    {"CountryIndexTooLarge", {"--country", "22"}, "Unbekanntes Land \"22\""},
    {"UnknownPlace", {"--country", "Österreich", "--place", "Berlin"}, "Unbekannter Ort \"Berlin\""},
    {"RowHundredIsNoPlace", {"--place", "PLZ=100"}, "Unbekannter Ort \"PLZ=100\""},
    {"PlacePositionTooLarge", {"--country", "Estland", "--place", "1"}, "Unbekannter Ort \"1\""},
    {"LongitudeTooLarge", {"--longitude", "180.5"},
     "Es dürfen nur Werte zwischen \"-180\" und \"180\" eingegeben werden."},
    {"LatitudeTooSmall", {"--latitude", "-90.01"}, "Es dürfen nur Werte zwischen \"-90\" und \"90\" eingegeben werden."},
    {"TimeZoneTooLarge", {"--timezone", "13"}, "Es dürfen nur Werte zwischen \"-12\" und \"12\" eingegeben werden."},
    {"MorningOffsetTooLarge", {"--morning-offset", "61"},
     "Es dürfen nur Werte zwischen \"-60\" und \"60\" eingegeben werden."},
    {"EveningOffsetTooSmall", {"--evening-offset", "-61"},
     "Es dürfen nur Werte zwischen \"-60\" und \"60\" eingegeben werden."},
    {"HourTooLarge", {"--not-before", "24:00"}, "Es dürfen nur Werte zwischen \"0\" und \"23\" eingegeben werden."},
    {"MinuteTooLarge", {"--not-after", "23:60"}, "Es dürfen nur Werte zwischen \"0\" und \"59\" eingegeben werden."},
    {"ClockTimeWithoutColon", {"--not-after", "2359"}, "Ungültige Uhrzeit für --not-after"},
    {"ClockTimeWithLetters", {"--not-before", "6:3x"}, "Ungültige Uhrzeit für --not-before"},
    {"ClockTimeWithoutHour", {"--not-before", ":30"}, "Ungültige Uhrzeit für --not-before"},
    {"LongitudeBareExponent", {"--longitude", "1e"}, "Ungültige Zahl für --longitude"},
    {"LatitudeLonePoint", {"--latitude", "."}, "Ungültige Zahl für --latitude"},
    {"OffsetTwoSigns", {"--evening-offset", "+-1"}, "Ungültige Zahl für --evening-offset"},
    {"YearTooEarly", {"--year", "1899"}, "\"1900\" und \"2099\""},
    {"YearTooLate", {"--year", "2100"}, "\"1900\" und \"2099\""},
    {"MonthThirteen", {"--year", "2009", "--month", "13"}, "\"1\" und \"12\""},
    {"NoLeapDayIn2009", {"--year", "2009", "--month", "2", "--day", "29"}, "\"1\" und \"28\""},
    {"NoThirtyFirstOfApril", {"--year", "2009", "--month", "4", "--day", "31"}, "\"1\" und \"30\""},
    {"DayWithoutMonth", {"--year", "2009", "--day", "3"}, "--day braucht auch --month"},
    {"YearNotANumber", {"--year", "20O9"}, "Ungültige Zahl für --year: \"20O9\""},
    {"LongitudeNotANumber", {"--longitude", "6,5"}, "Ungültige Zahl für --longitude: \"6,5\""},
    {"TimeZoneNotWhole", {"--timezone", "1.5"}, "Ungültige Zahl für --timezone"},
    {"OffsetEmpty", {"--morning-offset", ""}, "Ungültige Zahl für --morning-offset"},
    {"MissingValue", {"--year"}, "--year fehlt ihr Wert"},
    {"GivenTwice", {"--year", "2009", "--year", "2010"}, "mehrfach"},
    {"UnknownOption", {"--colour", "red"}, "Unbekannte Option --colour"},
};
// An empty fixture; each case makes its own scratch folder.
class CliBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(CliBadInput, IsRefusedWithNothingWritten)
{
    // The case from kBadCases.
    const BadCase& c = GetParam();
    // A separate folder per case, so a file left by one case cannot affect another.
    const ScratchFolder folder("crepulo-refused");
    // This file must never appear, since refused input must stop before any output is opened.
    const fs::path output = folder.path / "t.txt";
    // The command comes first, then the case's options.
    std::vector<std::string> args{"table"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The first run writes to standard output.
    const CliRun toStdout = RunCli(args);
    // Every refusal here uses exit code 2.
    EXPECT_EQ(toStdout.exitCode, 2);
    // Standard output stays empty, not even holding the heading.
    EXPECT_EQ(toStdout.out, "");
    // The full error text is printed when the expected part is missing.
    EXPECT_NE(toStdout.err.find(c.message), std::string::npos) << toStdout.err;

    // --output goes right after "table", so that a case like MissingValue still ends with its bare
    // "--year".
    args.insert(args.begin() + 1, {"--output", output.string()});
    // The same refused options, now with a file target.
    const CliRun toFile = RunCli(args);
    // The exit code does not depend on where the output would have gone.
    EXPECT_EQ(toFile.exitCode, 2);
    // Refusing must happen before the file is opened, or an empty file would remain.
    EXPECT_FALSE(fs::exists(output));
}
// Names each test after its BadCase.
INSTANTIATE_TEST_SUITE_P(Cli, CliBadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The places command lists countries by number, and with --country the places of one country.
TEST(Cli, PlacesListsCountriesAndTheirPlaces)
{
    // Without --country, the output is one line per country.
    const CliRun countries = RunCli({"places"});
    // Asserted so the line counts below are not checked against an error.
    ASSERT_EQ(countries.exitCode, 0);
    // 22 lines, one per country.
    EXPECT_EQ(std::count(countries.out.begin(), countries.out.end(), '\n'), 22);
    // Each line is "number\tname\n", and numbering starts at 0.
    EXPECT_EQ(countries.out.substr(0, 14), "0\tDeutschland\n");
    // The leading "\n" makes sure 15 is a whole number, not the end of a longer one.
    EXPECT_NE(countries.out.find("\n15\tÖsterreich\n"), std::string::npos);

    // Selecting a country by name.
    const CliRun austria = RunCli({"places", "--country", "Österreich"});
    ASSERT_EQ(austria.exitCode, 0);
    // Österreich has 14 places, numbered 0 to 13.
    EXPECT_EQ(std::count(austria.out.begin(), austria.out.end(), '\n'), 14);
    // A place line adds whole longitude, whole latitude and zone, each after a tab.
    EXPECT_EQ(austria.out.substr(0, 20), "0\tAmstetten\t48\t14\t1\n");
    // Wien's line gives the 16, 48 and 1 that the formats test expects for Wien.
    EXPECT_NE(austria.out.find("\n13\tWien\t48\t16\t1\n"), std::string::npos);

    // The "=" spelling selects by number; 0 is Deutschland.
    const CliRun germany = RunCli({"places", "--country=0"});
    // Deutschland has 100 places.
    EXPECT_EQ(std::count(germany.out.begin(), germany.out.end(), '\n'), 100);
    // This is why PLZ=100 is refused in kBadCases.
    EXPECT_EQ(germany.out.find("PLZ=100"), std::string::npos);

    // An unknown country is refused with exit code 2, as for table.
    const CliRun unknown = RunCli({"places", "--country", "Atlantis"});
    // Refused input uses the same code as in the table command.
    EXPECT_EQ(unknown.exitCode, 2);
    // Nothing is printed on a refusal.
    EXPECT_EQ(unknown.out, "");
}

// Covers the help of each command, the version, a call with no command and a misspelled command.
TEST(Cli, HelpVersionAndUnknownCommands)
{
    // Both the top-level help and each command's help must print the usage line.
    std::vector<std::vector<std::string>> helps{{"--help"}, {"table", "--help"}, {"places", "--help"}};
#ifdef CREPULO_CLI_CHART
    // The sheet help is added only in builds that have the command.
    helps.push_back({"sheet", "--help"});
#endif
#ifdef CREPULO_CLI_SKY
    // The check help is added only in builds that have the command.
    helps.push_back({"check", "--help"});
    // The short spelling -h must work like --help.
    helps.push_back({"compare", "-h"});
#endif
    // Each help is a separate run.
    for (const std::vector<std::string>& args : helps) {
        const CliRun run = RunCli(args);
        // Help counts as success.
        EXPECT_EQ(run.exitCode, 0) << args.front();
        // Every help text contains the usage line.
        EXPECT_NE(run.out.find("Aufruf: crepulo-cli"), std::string::npos) << args.front();
    }
    // The exact version line, with its newline.
    EXPECT_EQ(RunCli({"--version"}).out, "crepulo-cli 1.0\n");
    // No arguments at all means no command.
    const CliRun nothing = RunCli({});
    // A missing command is refused with exit code 2.
    EXPECT_EQ(nothing.exitCode, 2);
    // The refusal repeats the usage line on standard error.
    EXPECT_NE(nothing.err.find("Aufruf"), std::string::npos);
    // A misspelled command is refused in the same way.
    EXPECT_EQ(RunCli({"tabel"}).exitCode, 2);
}

// ---- Table formats -----------------------------------------------------------

// The command-line options of a table and, written independently, what the
// JSON must say about them.
struct FormatCase
{
    // Becomes the test name and the key into s_results.
    const char* name;
    // The table options; WriteFormats adds "table" and "--format".
    std::vector<std::string> args;
    // Empty means the JSON is expected to name no country or place. OctoberChangeoverOverAPlace is
    // such a case: it names England and London but also types --timezone.
    const char* country;  // "" for a typed position
    // Read only when country is not empty.
    const char* place;
    // Whole degrees as the table uses them, with the fraction cut off toward zero: −58.38 gives
    // −58 and 29.99 gives 29.
    int longitude, latitude, timeZone;
    // The position as typed, always with three decimals, for example "-58.380".
    const char* longitudeGiven;
    // The typed latitude, for example "-34.600".
    const char* latitudeGiven;
    // The zone as the JSON should repeat it; "+1" is expected as "1".
    const char* timeZoneGiven;
    // Whether summer time is used; false only when --no-summer-time is given.
    bool summerTime;
    // Minutes added to the morning and evening times; 0 when not given.
    int morningOffset, eveningOffset;
    // Always as HH:MM, so "6:30" is expected as "06:30".
    const char* notBefore;
    // "23:59" when not given.
    const char* notAfter;
    // "year", "month" or "day", depending on which of --month and --day are given.
    const char* period;
    // Month and day are 1 when the period does not name them.
    int year, month, day;
    // The number of days; the checker must see twice as many calendar times.
    int rows;
};
// Lets gtest print the case by name.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The row counts follow from the period: a leap February has 29 days, and 2024 has 366 days.
const FormatCase kFormatCases[] = {
    {"ViennaLeapFebruary", {"--country", "Österreich", "--place", "Wien", "--year", "2012", "--month", "2"},
     "Österreich", "Wien", 16, 48, 1, "16.000", "48.000", "1", true, 0, 0, "00:00", "23:59", "month", 2012, 2, 1, 29},
    {"TypedSouthWithOffsetsAndLimits",
     {"--longitude", "-58.38", "--latitude", "-34.6", "--timezone", "-3", "--no-summer-time", "--year", "2011",
      "--morning-offset", "-15", "--not-before", "6:30", "--evening-offset", "10", "--not-after", "21:00"},
     "", "", -58, -34, -3, "-58.380", "-34.600", "-3", false, -15, 10, "06:30", "21:00", "year", 2011, 1, 1, 365},
    {"OctoberChangeoverOverAPlace",
     {"--country", "England", "--place", "London", "--timezone", "+1", "--year", "2009", "--month", "10", "--day",
      "25"},
     "", "", 0, 51, 1, "0.000", "51.000", "1", true, 0, 0, "00:00", "23:59", "day", 2009, 10, 25, 1},
    {"PolarYearInOulu", {"--country", "Finnland", "--place", "Oulu", "--year", "2024"}, "Finnland", "Oulu", 25, 65, 2,
     "25.000", "65.000", "2", true, 0, 0, "00:00", "23:59", "year", 2024, 1, 1, 366},
    {"MarchChangeoverTypedEast", {"--longitude", "29.99", "--latitude", "59.9", "--timezone", "3", "--year", "1999",
                                  "--month", "3", "--evening-offset", "-60"},
     "", "", 29, 59, 3, "29.990", "59.900", "3", true, 0, -60, "00:00", "23:59", "month", 1999, 3, 1, 31},
};
// Every format carries the table's texts: read back by Debian's Python
// parsers (csv, json with the documented schema, icalendar), each calendar
// time checked against the table time by the checker's own UTC rule. The
// suite writes every case's files first and has one Python process read them
// all back; each case then looks at its own runs and report.
class CliFormats : public ::testing::TestWithParam<FormatCase>
{
protected:
    // All that one case produced: its five runs and the checker's verdict on the files.
    struct Result
    {
        // The order is txt, csv, json, ics, then plain; the test reads runs[0], runs[3] and
        // runs[4] by position.
        std::vector<std::pair<std::string, CliRun>> runs;  // per format, and "plain" without --format
        // Filled in from the single checker run, which happens outside this function.
        CheckerReport report;
    };

    // Runs one case in every format, stores each output as a file in dir, and fills check with the
    // checker's arguments for this case.
    static Result WriteFormats(const FormatCase& c, const fs::path& dir, std::vector<std::string>& check)
    {
        // Filled step by step and returned by value.
        Result result;
        // Each case gets its own subfolder, so the table.* names do not collide between cases.
        fs::create_directories(dir);
        // A fixed clock makes the ics DTSTAMP predictable, which CarryTheTablesTimes checks.
        CliSetting fixedClock;
        fixedClock.environment = "SOURCE_DATE_EPOCH=1714550400";  // 2024-05-01 08:00 UTC
        // The order of this list fixes the positions in result.runs.
        for (const char* format : {"txt", "csv", "json", "ics"}) {
            // "--format" goes before the case options, which must not hold a --format of their
            // own, since an option given twice is refused.
            std::vector<std::string> args{"table", "--format", format};
            args.insert(args.end(), c.args.begin(), c.args.end());
            // The run is stored even if it failed; the exit codes are checked later in the test,
            // not here.
            result.runs.emplace_back(format, RunCli(args, fixedClock));
            // The file gets the bytes exactly as captured from standard output.
            WriteFileBytes(dir / (std::string("table.") + format), result.runs.back().second.out);
        }
        // The fifth run has no --format and no fixed clock; it must equal the txt run.
        std::vector<std::string> plain{"table"};
        plain.insert(plain.end(), c.args.begin(), c.args.end());
        // Only compared with runs[0], so the clock does not matter here.
        result.runs.emplace_back("plain", RunCli(plain));

        // The arguments are built from the case's expected values, not from the program's output,
        // so the checker compares the files against the expected values.
        check = {
            "--txt", (dir / "table.txt").string(),
            "--csv", (dir / "table.csv").string(),
            "--json", (dir / "table.json").string(),
            "--ics", (dir / "table.ics").string(),
            "--schema", CREPULO_TABLE_SCHEMA,
            "--lon", std::to_string(c.longitude),
            "--lat", std::to_string(c.latitude),
            "--tz", std::to_string(c.timeZone),
            std::string("--lon-given=") + c.longitudeGiven,
            std::string("--lat-given=") + c.latitudeGiven,
            std::string("--tz-given=") + c.timeZoneGiven,
            "--summer", c.summerTime ? "1" : "0",
            "--morning-offset=" + std::to_string(c.morningOffset),
            "--evening-offset=" + std::to_string(c.eveningOffset),
            "--not-before", c.notBefore,
            "--not-after", c.notAfter,
            "--period", c.period,
            "--year", std::to_string(c.year),
            "--month", std::to_string(c.month),
            "--day", std::to_string(c.day),
            "--rows", std::to_string(c.rows),
        };
        // An empty country string means a typed position; then the checker is told no place.
        if (*c.country != '\0') {
            // The "=" form passes names with spaces or umlauts as single arguments.
            check.push_back(std::string("--country=") + c.country);
            check.push_back(std::string("--place=") + c.place);
        }
        return result;
    }

    // gtest runs this once before the first CliFormats test.
    static void SetUpTestSuite()
    {
        // One folder for all cases; it must outlive every test, so it is held by the static
        // pointer.
        s_folder = std::make_unique<ScratchFolder>("crepulo-cli-formats");
        // Hands every case to WriteFormats and collects the Results under the cases' names in
        // s_results, with the checker given as CREPULO_FORMAT_CHECK.
        PrepareAndCheckCases(CREPULO_FORMAT_CHECK, s_folder->path, kFormatCases, s_results, &WriteFormats);
    }

    // Runs once after the last CliFormats test.
    static void TearDownTestSuite()
    {
        // The results are cleared first, then the folder is released.
        s_results.clear();
        s_folder.reset();
    }

    // Static, so all parameterized instances share the one folder.
    static inline std::unique_ptr<ScratchFolder> s_folder;
    // Keyed by case name; filled only in SetUpTestSuite.
    static inline std::map<std::string, Result> s_results;
};

// Checks one case's stored runs and its part of the checker report.
TEST_P(CliFormats, CarryTheTablesTimes)
{
    // Names the entry in s_results.
    const FormatCase& c = GetParam();
    // operator[] inserts an empty Result for a missing name, so a missing run shows as the size
    // failure below instead of a crash.
    const Result& result = s_results[c.name];
    // Four formats plus the plain run.
    ASSERT_EQ(result.runs.size(), 5u);
    // Structured bindings give the format label for each failure message.
    for (const auto& [format, run] : result.runs) {
        // A failed run stops the test here, showing which format failed.
        ASSERT_EQ(run.exitCode, 0) << format << ": " << run.err;
        // Every format must succeed without any warnings.
        EXPECT_EQ(run.err, "") << format;
    }
    // runs[0] is txt and runs[4] has no --format.
    EXPECT_EQ(result.runs[0].second.out, result.runs[4].second.out);  // txt is the default
    // runs[3] is ics; DTSTAMP is the fixed clock as a UTC date and time, with the surrounding CR
    // LF.
    EXPECT_NE(result.runs[3].second.out.find("\r\nDTSTAMP:20240501T080000Z\r\n"), std::string::npos);

    // The checker's exit code covers this case; its output is printed when it fails.
    EXPECT_EQ(result.report.exitCode, 0) << result.report.output;
    // Each row holds a morning and an evening, so the checker must count 2·rows calendar times;
    // for example PolarYearInOulu gives 366 rows and 732 calendar times.
    EXPECT_NE(result.report.output.find("checked " + std::to_string(c.rows) + " rows, "
                                        + std::to_string(2 * c.rows) + " calendar times"),
              std::string::npos)
        << result.report.output;
}
// Names each test after its FormatCase.
INSTANTIATE_TEST_SUITE_P(Cli, CliFormats, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For each format, the file written by --output must hold the bytes that standard output would
// get.
TEST_F(CliFiles, FormatsGoToTheOutputFile)
{
    // txt is covered by OutputFileHoldsTheSameBytesAsStandardOutput.
    for (const char* format : {"csv", "json", "ics"}) {
        // The ending matches the format, since a contradicting ending is refused.
        const fs::path path = m_dir / (std::string("Tabelle.") + format);
        // June 2009, 30 rows, in the given format.
        const std::vector<std::string> args{"table", "--year", "2009", "--month", "6", "--format", format};
        // A fresh setting for each format.
        CliSetting fixedClock;
        // Both runs get the same fixed clock, so the ics DTSTAMP is equal in both.
        fixedClock.environment = "SOURCE_DATE_EPOCH=0";
        // The file run is the same command plus --output.
        std::vector<std::string> toFile = args;
        toFile.insert(toFile.end(), {"--output", path.string()});
        // Writes to the file.
        const CliRun written = RunCli(toFile, fixedClock);
        // A failure shows its reason.
        ASSERT_EQ(written.exitCode, 0) << written.err;
        // The file run prints nothing.
        EXPECT_EQ(written.out, "");
        // The same command, printing to standard output, must produce the file's bytes.
        EXPECT_EQ(ReadFileBytes(path), RunCli(args, fixedClock).out) << format;
    }
}

// ---- Standard output, pipes and file endings ---------------------------------

// Two runs write the same bytes: a fixed creation time, and a fixed order of
// Qt's hashes (the PDF writer lists the fonts in hash order).
constexpr const char* kFixedRun = "SOURCE_DATE_EPOCH=0 QT_HASH_SEED=0";

// Runs crepulo-cli with its standard output a real pipe to this process (the
// shell of popen in between); `redirect` follows the arguments ("3>&1 >/dev/null").
CliRun RunCliIntoPipe(const std::vector<std::string>& args, const std::string& redirect)
{
    // The environment is set by shell assignments before the program, without "env", since popen
    // runs the line through a shell.
    std::string command = std::string(kFixedRun) + " " + ShellQuoted(CREPULO_CLI_PATH);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    // Redirections are applied left to right. In "3>&1 >/dev/null", descriptor 3 first copies the
    // pipe and then standard output is discarded, so only writes through /dev/fd/3 reach this
    // process; reversing them would send descriptor 3 to /dev/null too. Standard error is
    // discarded.
    command += " " + redirect + " 2>/dev/null";
    // exitCode stays −1 if popen fails.
    CliRun run;
    // Opened for reading; the child's standard output is this pipe.
    FILE* pipe = ::popen(command.c_str(), "r");
    // Without a pipe there is nothing to read; the test then fails on exit code −1.
    if (pipe == nullptr)
        return run;
    // A 64 KiB stack buffer; output of any length is appended chunk by chunk.
    char buffer[65536];
    // The number of bytes from the last read.
    std::size_t n = 0;
    // fread returns 0 at end of file, which comes once the child and the shell close the pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    // pclose waits for the shell and returns its wait status.
    const int status = ::pclose(pipe);
    // A run ended by a signal counts as −1, as in RunCli.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The PDF writer stamps /CreationDate from the clock, to the second, whatever
// SOURCE_DATE_EPOCH says: two runs may differ there and nowhere else.
std::string WithoutPdfClock(std::string bytes)
{
    // The date follows this key as D:YYYYMMDDHHMMSS, so its first 14 characters run from the year
    // to the second.
    const std::string key = "/CreationDate (D:";
    // Only the first occurrence is masked.
    const std::size_t at = bytes.find(key);
    // Bytes without the key, such as PNG, SVG or text, come back unchanged.
    if (at != std::string::npos)
        bytes.replace(at + key.size(), 14, 14, '0');
    return bytes;
}

// One way of sending a command's output to a pipe, with a file of the same output for comparison.
struct StreamCase
{
    // Becomes the test name.
    const char* name;
    // The command and its options, without --output; the test appends "--output" and a file path,
    // and later replaces that path.
    std::vector<std::string> args;  // the command and its options, without --output
    // The value that names standard output or a descriptor, for example "-", "/dev/stdout" or
    // "/dev/fd/3".
    const char* output;             // the --output value
    // Needed when output names a descriptor other than 1: the shell must open that descriptor on
    // the pipe.
    const char* redirect;           // shell redirections after the command
    // Its ending matches the format, so the file run is not refused.
    const char* fileName;           // a file of the same output, for the expected bytes
};
// Lets gtest print the case by name.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// Each case first writes to a file, then to a pipe through the named stream; the bytes must match.
const StreamCase kStreamCases[] = {
    // "table --output /dev/stdout | head" failed: the link to "pipe:[N]" was taken for a file name.
    {"TextToDevStdout", {"table", "--year", "2009"}, "/dev/stdout", "", "t.txt"},
    {"CsvToDash", {"table", "--year", "2012", "--format", "csv"}, "-", "", "t.csv"},
    // ">(wc -c)" hands the command a name like /dev/fd/63.
    {"JsonToADescriptorName", {"table", "--year", "2009", "--month", "2", "--format", "json"}, "/dev/fd/3",
     "3>&1 >/dev/null", "t.json"},
    {"IcsToProcSelf", {"table", "--year", "2009", "--month", "6", "--format", "ics"}, "/proc/self/fd/1", "", "t.ics"},
#ifdef CREPULO_CLI_CHART
    {"PngChartToDash", {"chart", "--year", "2009", "--grid"}, "-", "", "b.png"},
    {"SvgChartToDevStdout", {"chart", "--year", "2009", "--format", "svg"}, "/dev/stdout", "", "b.svg"},
    {"SheetToDevStdout", {"sheet", "--year", "2009", "--month", "3"}, "/dev/stdout", "", "b.pdf"},
    {"SheetToDash", {"sheet", "--year", "2009"}, "-", "", "b.pdf"},
#endif
#ifdef CREPULO_CLI_SKY
    {"CheckToDash", {"check", "--year", "2009", "--not-before", "06:30"}, "-", "", "c.txt"},
    {"CompareToADescriptorName", {"compare", "--year", "2009", "--month", "6", "--format", "csv"}, "/dev/fd/4",
     "4>&1 >/dev/null", "c.csv"},
#endif
};
// Combines the CliFiles scratch folder with a StreamCase parameter.
class CliStreams : public CliFiles, public ::testing::WithParamInterface<StreamCase> {};

// Compares the pipe's bytes with those of a file written by an ordinary run.
TEST_P(CliStreams, PipeGetsTheBytesOfTheFile)
{
    // The case from kStreamCases.
    const StreamCase& c = GetParam();
    // Copied, since the path at the end is replaced later.
    std::vector<std::string> args = c.args;
    // The reference file sits in the scratch folder.
    const fs::path file = m_dir / c.fileName;
    // The file path is the last argument, which args.back() relies on below.
    args.insert(args.end(), {"--output", file.string()});
    // The same fixed environment as the pipe run, so the outputs can only differ in the PDF clock.
    CliSetting fixedRun;
    fixedRun.environment = kFixedRun;
    // The reference run, with the output going to a file.
    const CliRun written = RunCli(args, fixedRun);
    // Stops here if even the file run fails.
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // The expected bytes.
    const std::string expected = ReadFileBytes(file);
    // An empty file would let an empty pipe pass.
    ASSERT_FALSE(expected.empty());

    // The file path is replaced by the stream name; "--output" stays in place.
    args.back() = c.output;
    // Runs through a shell, with the case's redirections.
    const CliRun piped = RunCliIntoPipe(args, c.redirect);
    // Writing to the stream must succeed.
    EXPECT_EQ(piped.exitCode, 0);
    // Checked apart from the content, so a length mismatch is reported with numbers.
    EXPECT_EQ(piped.out.size(), expected.size());
    // EXPECT_TRUE avoids printing binary PDF or PNG bytes; the sizes above give the diagnosis.
    EXPECT_TRUE(WithoutPdfClock(piped.out) == WithoutPdfClock(expected));
    // The scratch folder must hold only the reference file, so the stream run created nothing
    // there.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(m_dir), fs::directory_iterator()),
              std::vector<fs::path>{file});
}
// Names each test after its StreamCase.
INSTANTIATE_TEST_SUITE_P(Cli, CliStreams, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without --format the ending of --output chooses the format, letters in any
// case; any other ending (or none) keeps the text file.
TEST_F(CliFiles, EndingChoosesTheFormat)
{
    // One day, 21 June 2009, so each file is short.
    const std::vector<std::string> day{"table", "--year", "2009", "--month", "6", "--day", "21"};
    // Only the last ending counts, and letters match in any case: "plan.csv.txt" is text, and
    // "plan.JSON" is JSON. "plan" has no ending and "plan.dat" an unknown one; both give text.
    const std::pair<const char*, const char*> cases[] = {
        {"plan.csv", "csv"}, {"plan.JSON", "json"}, {"plan.Ics", "ics"}, {"plan.txt", "txt"}, {"plan.dat", "txt"},
        {"plan", "txt"},     {"plan.csv.txt", "txt"},
    };
    // A fixed clock, so both ics runs stamp the same time.
    CliSetting fixedClock;
    fixedClock.environment = "SOURCE_DATE_EPOCH=0";
    // Each pair is the file name and the format its ending should select.
    for (const auto& [name, format] : cases) {
        // The first run selects the format by ending only.
        std::vector<std::string> byEnding = day;
        byEnding.insert(byEnding.end(), {"--output", (m_dir / name).string()});
        // An unknown ending must not be refused.
        ASSERT_EQ(RunCli(byEnding, fixedClock).exitCode, 0) << name;
        // The second run selects the format by option and writes to standard output.
        std::vector<std::string> byFormat = day;
        byFormat.insert(byFormat.end(), {"--format", format});
        // The file must hold the explicitly formatted output.
        EXPECT_EQ(ReadFileBytes(m_dir / name), RunCli(byFormat, fixedClock).out) << name;
    }
}

// ---- Commands refuse bad input and report unwritable files -----------------

struct CommandFault
{
    // Becomes the test name.
    const char* name;
    // A single ">/dev/full" is not passed on; it sends the run's standard output to /dev/full
    // instead.
    std::vector<std::string> args;  // the command and its options; "OUT" stands for a file in the test folder
    // Passed after "env"; an empty string adds no prefix.
    const char* environment;        // "NAME=value" or ""
    // 2 for refused input, 1 for open or write failures.
    int exitCode;
    // Matched with find.
    const char* message;            // a part of the message on standard error
};
// Lets gtest print the case by name.
void PrintTo(const CommandFault& c, std::ostream* os) { *os << c.name; }

// The ics cases show that a bad SOURCE_DATE_EPOCH is refused, whether it is not a number,
// negative, past the year 9999 or too long. TableIntoAFolder and the /dev cases use absolute paths
// that stay outside the scratch folder.
const CommandFault kCommandFaults[] = {
    {"TableUnknownFormat", {"table", "--format", "xlsx", "--output", "OUT"}, "", 2,
     "Unbekanntes Format \"xlsx\" für --format (möglich: txt, csv, json, ics)."},
    {"TableFormatWithoutValue", {"table", "--output", "OUT", "--format"}, "", 2, "Der Option --format fehlt ihr Wert."},
    {"IcsWithBadSourceDate", {"table", "--format", "ics", "--output", "OUT"}, "SOURCE_DATE_EPOCH=gestern", 2,
     "Ungültiger Wert \"gestern\" in SOURCE_DATE_EPOCH"},
    {"IcsWithNegativeSourceDate", {"table", "--format", "ics", "--output", "OUT"}, "SOURCE_DATE_EPOCH=-1", 2,
     "SOURCE_DATE_EPOCH"},
    {"IcsWithSourceDateAfterYear9999", {"table", "--format", "ics", "--output", "OUT"},
     "SOURCE_DATE_EPOCH=253402300800", 2, "SOURCE_DATE_EPOCH"},
    {"IcsWithThirtyDigitSourceDate", {"table", "--format", "ics", "--output", "OUT"},
     "SOURCE_DATE_EPOCH=123456789012345678901234567890", 2, "SOURCE_DATE_EPOCH"},
    {"JsonIntoMissingFolder", {"table", "--format", "json", "--output", "fehlt/OUT"}, "", 1,
     "nicht zum schreiben öffnen. Grund: Ordner fehlt."},
    {"JsonToAFullDevice", {"table", "--format", "json", "--output", "/dev/full"}, "", 1,
     "Konnte \"/dev/full\" nicht vollständig schreiben; die Tabelle ist dort unvollständig. Grund: Datenträger "
     "voll."},
    {"TableIntoAFolder", {"table", "--output", "/tmp"}, "", 1,
     "Konnte \"/tmp\" nicht zum schreiben öffnen. Grund: Ist ein Ordner."},
    // "table --output plan.csv" wrote the text file, "--format csv --output x.json" was taken.
    {"TableEndingContradictsFormat", {"table", "--format", "csv", "--output", "OUT.json"}, "", 2,
     "OUT.json\" endet auf .json, gewählt ist aber das Format csv (.csv). Es wurde nichts geschrieben."},
    {"TableTextFormatForCalendarEnding", {"table", "--format", "txt", "--output", "OUT.ICS"}, "", 2,
     "endet auf .ICS, gewählt ist aber das Format txt (.txt)."},
#ifdef CREPULO_CLI_CHART
    {"SheetWithoutOutput", {"sheet", "--year", "2009"}, "", 2, "Die Option --output fehlt"},
    {"SheetAsText", {"sheet", "--output", "OUT.txt"}, "", 2, "muss auf .pdf enden"},
    {"SheetBadYear", {"sheet", "--year", "2100", "--output", "OUT.pdf"}, "", 2, "\"1900\" und \"2099\""},
    {"SheetUnknownOption", {"sheet", "--grid", "--output", "OUT.pdf"}, "", 2,
     "Unbekannte Option --grid. \"crepulo-cli sheet --help\" zeigt die Optionen."},
    {"SheetBadSourceDate", {"sheet", "--output", "OUT.pdf"}, "SOURCE_DATE_EPOCH=1.5", 2, "SOURCE_DATE_EPOCH"},
    {"SheetIntoMissingFolder", {"sheet", "--output", "fehlt/OUT.pdf"}, "", 1,
     "nicht zum schreiben öffnen. Grund: Ordner fehlt."},
    // "sheet --output /dev/stdout.pdf" made a regular file among the devices.
    {"SheetAsNewFileAmongTheDevices", {"sheet", "--output", "/dev/stdout-crepulo-test.pdf"}, "", 1,
     "Konnte \"/dev/stdout-crepulo-test.pdf\" nicht zum schreiben öffnen. Grund: Ordner für Geräte"},
    {"ChartEndingContradictsFormat", {"chart", "--format", "png", "--output", "OUT.svg"}, "", 2,
     "endet auf .svg, gewählt ist aber das Format png (.png)."},
    {"ChartUnknownEnding", {"chart", "--output", "OUT.jpg"}, "", 2, "muss auf .png oder .svg enden"},
#endif
#ifdef CREPULO_CLI_SKY
    {"CheckUnknownFormat", {"check", "--format", "csv", "--output", "OUT"}, "", 2,
     "Unbekanntes Format \"csv\" für --format (möglich: text, json)."},
    {"CheckBadLongitude", {"check", "--longitude", "6,95", "--output", "OUT"}, "", 2,
     "Ungültige Zahl für --longitude: \"6,95\"."},
    {"CompareUnknownFormat", {"compare", "--format", "ics", "--output", "OUT"}, "", 2,
     "(möglich: text, json, csv)."},
    {"CompareDayWithoutMonth", {"compare", "--day", "3", "--output", "OUT"}, "", 2, "--day braucht auch --month"},
    {"CheckIntoMissingFolder", {"check", "--output", "fehlt/OUT"}, "", 1, "nicht zum schreiben öffnen."},
    {"CompareToAFullDevice", {"compare", "--output", "/dev/full"}, "", 1,
     "Konnte \"/dev/full\" nicht vollständig schreiben; der Vergleich ist dort unvollständig."},
    {"CheckToAFullStdout", {"check", "--year", "2009", ">/dev/full"}, "", 1, "Standardausgabe"},
#endif
};
// Combines the scratch folder with a CommandFault parameter.
class CliCommandFaults : public CliFiles, public ::testing::WithParamInterface<CommandFault> {};

// Each fault must give its code and message, print nothing and leave the scratch folder empty.
TEST_P(CliCommandFaults, LeaveNothingBehind)
{
    // The case from kCommandFaults.
    const CommandFault& c = GetParam();
    // Gets the environment, and possibly a stdout target, before the run.
    CliSetting setting;
    setting.environment = c.environment;
    // The arguments after replacing "OUT".
    std::vector<std::string> args;
    // Taken by value, so it can be rewritten before being stored.
    for (std::string arg : c.args) {
        // A pseudo argument: it becomes a shell redirection instead of a program argument.
        if (arg == ">/dev/full") {
            // Like RunCli's second overload.
            setting.stdoutTarget = "/dev/full";
            // It is not passed to the program.
            continue;
        }
        // Any argument containing "OUT" becomes a path under the scratch folder, so "fehlt/OUT"
        // points into a missing subfolder there, while arguments starting with "/dev/" are left as
        // absolute device paths.
        if (const std::size_t out = arg.find("OUT"); out != std::string::npos && arg.rfind("/dev/", 0) != 0)
            arg = (m_dir / arg).string();
        // Every other argument passes unchanged.
        args.push_back(arg);
    }
    // Runs with the setting built above.
    const CliRun run = RunCli(args, setting);
    // The message is shown on a wrong code.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // The expected part of the message must appear on standard error.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Faults write nothing to standard output, not even the start of a table.
    EXPECT_EQ(run.out, "");
    // Neither files nor the missing "fehlt" folder may be created by a refused or failed run.
    EXPECT_TRUE(fs::is_empty(m_dir));
    // Guards against the case that tries to make a file among the devices.
    EXPECT_FALSE(fs::exists("/dev/stdout-crepulo-test.pdf"));
}
// Names each test after its CommandFault.
INSTANTIATE_TEST_SUITE_P(Cli, CliCommandFaults, ::testing::ValuesIn(kCommandFaults),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef CREPULO_CLI_SKY
// ---- Check and compare ---------------------------------------------------------

// The table's rows (date, morning, evening) from the exported text file.
std::vector<std::tuple<std::string, std::string, std::string>> TextRows(const std::string& text)
{
    // Each tuple holds the date, morning and evening texts.
    std::vector<std::tuple<std::string, std::string, std::string>> rows;
    // The first CR LF ends the heading; each later one ends a row.
    std::size_t start = text.find("\r\n");
    // The loop stops at the last CR LF, where nothing follows.
    while (start != std::string::npos && start + 2 < text.size()) {
        // A row has a fixed 26 bytes, so it is cut out by length.
        const std::string line = text.substr(start + 2, 26);
        // The offsets follow the layout: the date is bytes 0–9, two tabs, morning at 12–16, two
        // tabs, evening at 19–23.
        rows.emplace_back(line.substr(0, 10), line.substr(12, 5), line.substr(19, 5));
        // Moves to the CR LF that ends this row.
        start = text.find("\r\n", start + 2);
    }
    // Empty for output without a CR LF or with only a heading.
    return rows;
}

// These cover a whole year, a typed leap February, a polar place with an offset and a limit, and a
// southern typed day without summer time.
const std::vector<std::string> kCompareCases[] = {
    {"--year", "2009"},
    {"--longitude", "6.95", "--latitude", "51.5", "--year", "2012", "--month", "2"},
    {"--country", "Finnland", "--place", "Oulu", "--year", "2009", "--morning-offset", "-30", "--not-after", "21:00"},
    {"--longitude", "-58.38", "--latitude", "-34.6", "--timezone", "-3", "--no-summer-time", "--year", "2011",
     "--month", "12", "--day", "21"},
};

// The device columns of compare are the table's texts, in CSV and in JSON.
TEST(CliCompare, DeviceColumnsAreTheTablesTexts)
{
    // Each case is run as table, as compare CSV and as compare JSON.
    for (const std::vector<std::string>& options : kCompareCases) {
        // The table run gives the reference rows.
        std::vector<std::string> args{"table"};
        args.insert(args.end(), options.begin(), options.end());
        // Rows parsed from the text table.
        const auto table = TextRows(RunCli(args).out);
        // An empty table would make the comparisons below pass trivially.
        ASSERT_FALSE(table.empty()) << options.back();

        // The same options, now for compare.
        args.front() = "compare";
        // CSV first; the last argument is later switched to JSON.
        args.insert(args.end(), {"--format", "csv"});
        // Runs the CSV comparison.
        const CliRun csv = RunCli(args);
        // Shows the error on failure.
        ASSERT_EQ(csv.exitCode, 0) << csv.err;
        // The date, morning and evening fields, taken from each line.
        std::vector<std::tuple<std::string, std::string, std::string>> fromCsv;
        // The header ends at the first CR LF.
        std::size_t start = csv.out.find("\r\n");
        // The column order is fixed; the indices 0, 1 and 4 used below depend on it.
        ASSERT_EQ(csv.out.substr(0, start),
                  "date,morning,trueMorning,morningDifference,evening,trueEvening,eveningDifference,"
                  "trueMorningInstant,trueEveningInstant");
        // Stops once only the final CR LF remains.
        while (start + 2 < csv.out.size()) {
            // Each line must end with CR LF, including the last one.
            const std::size_t end = csv.out.find("\r\n", start + 2);
            // A line without CR LF stops the test.
            ASSERT_NE(end, std::string::npos);
            // The fields of one line.
            std::vector<std::string> fields;
            // The line's text starts after the CR LF.
            std::size_t from = start + 2;
            // find returns npos, which is larger than end, when no comma is left, and a comma past
            // end belongs to the next line; both end the loop.
            for (std::size_t comma; (comma = csv.out.find(',', from)) < end; from = comma + 1)
                fields.push_back(csv.out.substr(from, comma - from));
            // The last field runs to the CR LF.
            fields.push_back(csv.out.substr(from, end - from));
            // Nine columns, as in the header.
            ASSERT_EQ(fields.size(), 9u);
            // Takes date, morning and evening, the table's columns.
            fromCsv.emplace_back(fields[0], fields[1], fields[4]);
            // Moves to the line's CR LF.
            start = end;
        }
        // Tuples compare member by member, in row order.
        EXPECT_EQ(fromCsv, table) << options.back();

        // The last argument was "csv".
        args.back() = "json";
        // nlohmann::json::parse throws on text that is not JSON, which fails the test.
        const nlohmann::json json = nlohmann::json::parse(RunCli(args).out);
        // The same three texts, read from JSON.
        std::vector<std::tuple<std::string, std::string, std::string>> fromJson;
        // at() throws on a missing key, which fails the test.
        for (const nlohmann::json& row : json.at("rows"))
            fromJson.emplace_back(row.at("date"), row.at("morning"), row.at("evening"));
        // The JSON rows must match the table in the same order.
        EXPECT_EQ(fromJson, table) << options.back();
    }
}

// The comparison looks at the position as typed: 6.950 E, 51.500 N gives the
// user guide's true times of midsummer 2009, not those at 6 E, 51 N.
TEST(CliCompare, TrueTimesAreAtTheTypedPosition)
{
    // Typed decimals, midsummer 2009, as CSV.
    const CliRun typed = RunCli({"compare", "--longitude", "6.95", "--latitude", "51.5", "--year", "2009", "--month",
                                 "6", "--day", "21", "--format", "csv"});
    // Shows the error on failure.
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    // The difference is the true time minus the table time, in minutes with one decimal: 04:27:03
    // − 04:34 = −6.95, shown as −7.0, and 22:40:57 − 22:40 = +0.95, shown as 1.0. The last two
    // fields are the true instants with the +02:00 summer offset.
    EXPECT_NE(typed.out.find("\r\n2009-06-21,04:34,04:27:03,-7.0,22:40,22:40:57,1.0,2009-06-21T04:27:03+02:00,"
                             "2009-06-21T22:40:57+02:00\r\n"),
              std::string::npos)
        << typed.out;
    // The start-up place, as text.
    const CliRun text = RunCli({"compare", "--year", "2009", "--month", "6", "--day", "21"});
    // The table time appears.
    EXPECT_NE(text.out.find("04:34"), std::string::npos) << text.out;
    // The typed position's true morning must not appear here.
    EXPECT_EQ(text.out.find("04:27:03"), std::string::npos) << text.out;
}

// The kinds of findings `check --format json` reports for command-line inputs.
std::vector<std::string> FindingKinds(const std::vector<std::string>& options)
{
    // "--format json" goes before the options given.
    std::vector<std::string> args{"check", "--format", "json"};
    // The options after the format.
    args.insert(args.end(), options.begin(), options.end());
    // Check reports findings with exit code 0.
    const CliRun run = RunCli(args);
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Throws on text that is not JSON, which fails the test.
    const nlohmann::json json = nlohmann::json::parse(run.out);
    // The kinds in the order the JSON lists them.
    std::vector<std::string> kinds;
    // at() throws if "findings" is missing.
    for (const nlohmann::json& finding : json.at("findings"))
        kinds.push_back(finding.at("kind"));
    // Callers compare the whole vector, so both order and duplicates count.
    return kinds;
}

// The start-up inputs must give no findings, from the first to the last allowed year.
TEST(CliCheck, FindsNothingForTheStartUpInputs)
{
    // Includes both ends of the 1900–2099 range and the leap years 1996 and 2024.
    for (const char* year : {"1900", "1996", "2009", "2024", "2099"})
        EXPECT_EQ(FindingKinds({"--year", year}), std::vector<std::string>{}) << year;
    // The text form with no options.
    const CliRun byDefault = RunCli({"check"});
    // No findings is a success.
    EXPECT_EQ(byDefault.exitCode, 0);
    // The exact text when there are no findings.
    EXPECT_EQ(byDefault.out, "Keine Auffälligkeiten: die Einstellungen passen zum Zeitraum.\n");
    // The JSON form with an empty list, two-space indent and a final newline.
    EXPECT_EQ(RunCli({"check", "--format", "json"}).out, "{\n  \"findings\": []\n}\n");
}

TEST(CliCheck, FindsWhatTheOptionsSay)
{
    using Kinds = std::vector<std::string>;
    // The decimals reach the check: whole degrees give no truncation.
    EXPECT_EQ(FindingKinds({"--longitude", "6.95", "--latitude", "51.5", "--year", "2009"}), Kinds{"truncation"});
    // Whole degrees give no finding at all.
    EXPECT_EQ(FindingKinds({"--longitude", "6", "--latitude", "51", "--year", "2009"}), Kinds{});
    // In 2009 some mornings fall before 06:30, so the limit takes effect.
    EXPECT_EQ(FindingKinds({"--year", "2009", "--not-before", "06:30"}), Kinds{"not-before-applies"});
    // Reversed limits in June give four kinds, in this order; vector comparison checks the order
    // too.
    EXPECT_EQ(FindingKinds({"--year", "2009", "--month", "6", "--not-before", "22:00", "--not-after", "05:00"}),
              (Kinds{"not-before-applies", "not-after-applies", "order", "limits-crossed"}));
    // Longitude −40 with the zone left at its default gives only a zone mismatch.
    EXPECT_EQ(FindingKinds({"--longitude", "-40", "--year", "2009", "--month", "12", "--day", "1"}),
              Kinds{"zone-mismatch"});
    // A year in Oulu may give more kinds; only no-darkness is required.
    const Kinds polar = FindingKinds({"--country", "Finnland", "--place", "Oulu", "--year", "2009"});
    // Searched for rather than compared whole.
    EXPECT_NE(std::find(polar.begin(), polar.end(), "no-darkness"), polar.end());
    // Turkey keeps UTC+3 all year since 2016; the gazetteer's Istanbul has zone 2 with summer time.
    const std::vector<std::string> istanbul{"--country", "Süd-Osteuropa", "--place", "Istambul", "--year"};
    // Copies the Istanbul options and appends the year.
    auto inYear = [&](const char* year) {
        // A fresh copy for each call.
        std::vector<std::string> args = istanbul;
        args.push_back(year);
        // The kinds for that year.
        return FindingKinds(args);
    };
    // Before 2016 there is nothing to report.
    EXPECT_EQ(inYear("2015"), Kinds{});
    // The change applies from 2016.
    EXPECT_EQ(inYear("2016"), Kinds{"clock-changed"});
    // Later years still give the finding.
    EXPECT_EQ(inYear("2030"), Kinds{"clock-changed"});
    // Helsinki's zone and summer time give no findings in 2024.
    EXPECT_EQ(FindingKinds({"--country", "Finnland", "--place", "Helsinki", "--year", "2024"}), Kinds{});
}
#endif

} // namespace
