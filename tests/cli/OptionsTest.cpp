// The option reading of crepulo-cli in-process: what the arguments become, and
// the messages of refused input.

#include "cli/HelpTexts.h"
#include "cli/TableOptions.h"
#include "locations/Locations.h"
#ifdef CREPULO_CLI_CHART
#include "cli/ChartOptions.h"
#include "cli/PaintHelper.h"
#include "cli/SheetOptions.h"
#endif
#ifdef CREPULO_CLI_SKY
#include "cli/SkyOptions.h"
#endif

#include <gtest/gtest.h>

#include <optional>

namespace {

// Resets the request to the start-up values for 2009 before each read, so a request reused across
// several calls never keeps a place, an output path or a flag from an earlier call.
ArgumentsRead ReadTable(const std::vector<std::string>& args, TableRequest& request)
{
    request = DefaultTableRequest(2009);
    return ReadTableArguments(args, request);
}

// The start-up request takes country 0 and its place row 46 ("PLZ=46"), and copies that row's
// longitude, latitude and time zone into the input. Summer time is on, the period is the whole
// year, the offsets are zero and the window runs from 00:00 to 23:59.
TEST(CliOptions, DefaultsAreTheDialogsStartUpValues)
{
    const TableRequest request = DefaultTableRequest(2009);
    const PlaceCoordinates plz46 = PlaceCoordinatesOf(PlaceRow(0, 46));
    EXPECT_EQ(std::string(CountryName(request.country)), "Deutschland");
    EXPECT_EQ(std::string(PlaceName(PlaceRow(request.country, request.placePosition))), "PLZ=46");
    EXPECT_EQ(request.input.longitude, plz46.longitude);
    EXPECT_EQ(request.input.latitude, plz46.latitude);
    EXPECT_EQ(request.input.timeZone, plz46.timeZone);
    EXPECT_TRUE(request.input.summerTime);
    EXPECT_EQ(request.input.period, Period::Year);
    EXPECT_EQ(request.input.year, 2009);
    EXPECT_EQ(request.input.morningOffsetMinutes, 0);
    EXPECT_EQ(request.input.eveningOffsetMinutes, 0);
    EXPECT_EQ(request.input.notBefore, (ClockTime{0, 0}));
    EXPECT_EQ(request.input.notAfter, (ClockTime{23, 59}));
    // The output path is tested as a truth value: it stays unset until --output gives one.
    EXPECT_FALSE(request.outputPath);
}

// The default year was the current UTC year as it stood, outside the years
// 1900..2099 that the dialog's year list offers and --year accepts.
TEST(CliOptions, DefaultYearKeepsTheDialogsYearBound)
{
    // The year passed in is clamped into 1900..2099. 2026 passes unchanged, 2100 and 30000 both
    // become 2099, and 1899 becomes 1900.
    EXPECT_EQ(DefaultTableRequest(2026).input.year, 2026);
    EXPECT_EQ(DefaultTableRequest(2100).input.year, 2099);
    EXPECT_EQ(DefaultTableRequest(30000).input.year, 2099);
    EXPECT_EQ(DefaultTableRequest(1899).input.year, 1900);
}

// "crepulo-cli table --output -h" printed the help instead of writing "-h".
TEST(CliOptions, OutputNamedDashHIsAFileNotHelp)
{
    TableRequest request;
    // The word after --output is taken as its value even when it looks like the short help switch.
    const ArgumentsRead read = ReadTable({"--output", "-h"}, request);
    EXPECT_FALSE(read.help);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(request.outputPath, "-h");
}

TEST(CliOptions, ValuesAreReadIntoTheRequest)
{
    TableRequest request;
    // Mixes the "--name value" and "--name=value" forms. Signed values such as "-15" and "+10"
    // after an offset option are read as numbers, not as options. Together, --month and --day
    // narrow the period to one day.
    ArgumentsRead read = ReadTable({"--country", "Österreich", "--place=Wien", "--year", "2012", "--month", "2",
                                    "--day", "29", "--no-summer-time", "--morning-offset", "-15", "--not-before",
                                    "6:30", "--evening-offset=+10", "--not-after", "21:05", "--output", "t.txt"},
                                   request);
    ASSERT_FALSE(read.error) << read.error->message;
    // The country name "Österreich" resolves to index 15, and the place is then looked up by name
    // within that country.
    EXPECT_EQ(request.country, 15);
    EXPECT_EQ(std::string(PlaceName(PlaceRow(15, request.placePosition))), "Wien");
    // Without typed coordinates, Wien's whole-degree position 16/48 is taken from its place row.
    EXPECT_EQ(request.input.longitude, 16);
    EXPECT_EQ(request.input.latitude, 48);
    EXPECT_EQ(request.input.period, Period::Day);
    EXPECT_EQ(request.input.year, 2012);
    EXPECT_EQ(request.input.month, 2);
    EXPECT_EQ(request.input.day, 29);
    EXPECT_FALSE(request.input.summerTime);
    EXPECT_EQ(request.input.morningOffsetMinutes, -15);
    EXPECT_EQ(request.input.notBefore, (ClockTime{6, 30}));
    EXPECT_EQ(request.input.eveningOffsetMinutes, 10);
    EXPECT_EQ(request.input.notAfter, (ClockTime{21, 5}));
    EXPECT_EQ(request.outputPath, "t.txt");

    // Typed coordinates count in whole degrees as the dialog's fields give them,
    // over the place, whatever the order of the options.
    read = ReadTable({"--latitude", "51.9999", "--longitude", "-0.750", "--country", "England", "--timezone", "0"},
                     request);
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_EQ(request.input.latitude, 52);  // shown as 52.000
    EXPECT_EQ(request.input.longitude, 0);
    EXPECT_EQ(request.input.timeZone, 0);
    EXPECT_EQ(request.input.period, Period::Year);
}

// One refused argument list, its case name and the exact message expected. The name becomes the
// test-name suffix and the printed form of the case.
struct BadCase
{
    const char* name;
    std::vector<std::string> args;
    const char* message;  // the whole message
};
// Found by gtest through argument-dependent lookup, so a failing case is reported by its name
// instead of a byte dump of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Covers unknown options, a bare value, a flag given "=value", missing values, an option in place
// of a value, an empty inline value, a repeated value option, and range checks. February 2012 is a
// leap month, so its bound is 29. Also covers number, clock-time, country and place parsing.
// Messages are compared whole.
const BadCase kBadCases[] = {
    {"Unknown", {"--colour", "red"}, "Unbekannte Option --colour. \"crepulo-cli table --help\" zeigt die Optionen."},
    {"NoOption", {"2009"}, "Unbekannte Option 2009. \"crepulo-cli table --help\" zeigt die Optionen."},
    {"FlagWithValue", {"--no-summer-time=1"},
     "Unbekannte Option --no-summer-time=1. \"crepulo-cli table --help\" zeigt die Optionen."},
    {"LastWithoutValue", {"--year"}, "Der Option --year fehlt ihr Wert."},
    {"OptionInPlaceOfValue", {"--year", "--month", "3"}, "Der Option --year fehlt ihr Wert."},
    {"EmptyOutput", {"--output="}, "Der Option --output fehlt ihr Wert."},
    {"ValueTwice", {"--year=2009", "--year", "2010"}, "Die Option --year ist mehrfach angegeben."},
    {"YearRange", {"--year", "2100"}, "Es dürfen nur Jahre zwischen \"1900\" und \"2099\" eingegeben werden."},
    {"MonthRange", {"--month", "0"}, "Es dürfen nur Monate zwischen \"1\" und \"12\" eingegeben werden."},
    {"DayOfFebruary", {"--year", "2012", "--month", "2", "--day", "30"},
     "Es dürfen nur Tage zwischen \"1\" und \"29\" eingegeben werden."},
    {"DayWithoutMonth", {"--day", "3"}, "Die Option --day braucht auch --month."},
    {"TimeZoneRange", {"--timezone", "-13"}, "Es dürfen nur Werte zwischen \"-12\" und \"12\" eingegeben werden."},
    {"LatitudeRange", {"--latitude", "90.001"}, "Es dürfen nur Werte zwischen \"-90\" und \"90\" eingegeben werden."},
    {"LongitudeComma", {"--longitude", "6,5"}, "Ungültige Zahl für --longitude: \"6,5\"."},
    {"OffsetNotWhole", {"--evening-offset", "1.5"}, "Ungültige Zahl für --evening-offset: \"1.5\"."},
    {"HourRange", {"--not-after", "24:00"}, "Es dürfen nur Werte zwischen \"0\" und \"23\" eingegeben werden."},
    {"MinuteRange", {"--not-before", "6:60"}, "Es dürfen nur Werte zwischen \"0\" und \"59\" eingegeben werden."},
    {"ClockText", {"--not-before", "6.30"}, "Ungültige Uhrzeit für --not-before: \"6.30\" (erwartet HH:MM)."},
    {"Country", {"--country", "Atlantis"}, "Unbekanntes Land \"Atlantis\". \"crepulo-cli places\" listet die Länder."},
    {"Place", {"--country", "15", "--place", "Berlin"},
     "Unbekannter Ort \"Berlin\" in \"Österreich\". \"crepulo-cli places --country 15\" listet die Orte."},
};
// Parameterised fixture with no state of its own; each instance only supplies one BadCase.
class CliOptionsRefuse : public ::testing::TestWithParam<BadCase> {};

// Every refusal must come without help, with kExitBadInput as its exit code and with exactly the
// case's message.
TEST_P(CliOptionsRefuse, WithTheMessage)
{
    const BadCase& c = GetParam();
    TableRequest request;
    const ArgumentsRead read = ReadTable(c.args, request);
    EXPECT_FALSE(read.help);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->exitCode, kExitBadInput);
    EXPECT_EQ(read.error->message, c.message);
}
// The generator returns the case name, which gtest requires to be letters, digits or underscores,
// as every kBadCases name is.
INSTANTIATE_TEST_SUITE_P(Cli, CliOptionsRefuse, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliOptions, HelpStandsInThePlaceOfAnOption)
{
    TableRequest request;
    // Help is reported even after valid options that came before it.
    EXPECT_TRUE(ReadTable({"--year", "2009", "-h"}, request).help);
    // "--help" still wins after an unknown option, while "--help" after --output is help rather
    // than a file name. A bare "-h" there would be a file name, as at the start of the suite.
    EXPECT_TRUE(ReadTable({"--bogus", "--help"}, request).help);  // over the fault
    EXPECT_TRUE(ReadTable({"--output", "--help"}, request).help);
    // After an offset option, "-h" is read as that option's value, not as help.
    EXPECT_FALSE(ReadTable({"--morning-offset", "-h"}, request).help);
    // An inline value is taken literally, so "--output=--help" names a file. Because ReadTable
    // resets the request, the output path checked below comes from this last call only.
    EXPECT_FALSE(ReadTable({"--output=--help"}, request).help);
    EXPECT_EQ(request.outputPath, "--help");
}

// Flags may repeat without the "mehrfach angegeben" refusal that a repeated value option gets. The
// second --no-summer-time changes nothing.
TEST(CliOptions, FlagsMayStandTwice)
{
    TableRequest request;
    EXPECT_FALSE(ReadTable({"--no-summer-time", "--no-summer-time"}, request).error);
    EXPECT_FALSE(request.input.summerTime);
}

// The help lines are laid out from the option table. Names start after two spaces and descriptions
// start at column 24, and a wrapped default goes on its own line indented by 24 spaces. "  --help"
// is padded to 24 characters, then "diese Hilfe" and a newline follow, giving the 36 characters
// checked at the end.
TEST(CliOptions, HelpLinesComeFromTheOptionTable)
{
    const std::string help = TableHelp();
    EXPECT_NE(help.find("\n  --timezone STUNDEN    Zeitzone, -12 bis 12 Stunden vor UTC (ohne Sommerzeit)\n"),
              std::string::npos);
    EXPECT_NE(help.find("\n  --year JAHR           Jahr, 1900 bis 2099; Vorgabe: das laufende Jahr (UTC)\n"),
              std::string::npos);
    EXPECT_NE(help.find("\n                        Vorgabe: Deutschland\n"), std::string::npos);
    EXPECT_NE(help.find("\n  --no-summer-time      ohne Sommer-Winterzeit rechnen\n"), std::string::npos);
    EXPECT_EQ(help.substr(help.size() - 36), "  --help                diese Hilfe\n");
    // Every entry of TableOptions must appear at the start of a help line, followed by a space.
    for (const Option<TableRequest>& option : TableOptions())
        EXPECT_NE(help.find(std::string("\n  ") + option.name + " "), std::string::npos) << option.name;
}

// What the dialog's fields would hold: the list's texts for a place, a typed
// number written back with three decimals; the names of a chosen place stay
// only while the fields hold its values.
TEST(CliOptions, FieldTextsAndDescriptionAreTheDialogs)
{
    // One argument list, the three field texts expected and the PlaceLabel of the resulting
    // description.
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        PlaceFieldTexts texts;
        const char* place;  // PlaceLabel of the description
    };
    // With "TypedTheSameValues", 6/51/1 equal PLZ=46's values, so its name stays. With
    // "OtherZoneOverAPlace", London's zone replaced by 1 no longer matches. With
    // "PlaceAfterTypedValues", Estland supplies 24 and zone 2 while the typed latitude 40 stays.
    // With "RoundedUpToTheNextDegree", 6.9999 becomes 7.000.
    const Case cases[] = {
        {"StartUpPlace", {}, {"6.000", "51.000", "1"}, "Deutschland, PLZ=46"},
        {"Vienna", {"--country", "Österreich", "--place", "Wien"}, {"16.000", "48.000", "1"}, "Österreich, Wien"},
        {"TypedPosition", {"--longitude", "13.4", "--latitude", "+52.5", "--timezone", "+1"},
         {"13.400", "52.500", "1"}, "Länge 13.400, Breite 52.500"},
        {"TypedTheSameValues", {"--longitude", "6", "--latitude", "51.0", "--timezone", "1"},
         {"6.000", "51.000", "1"}, "Deutschland, PLZ=46"},
        {"OtherZoneOverAPlace", {"--country", "England", "--place", "London", "--timezone", "1"},
         {"0.000", "51.000", "1"}, "Länge 0.000, Breite 51.000"},
        {"PlaceAfterTypedValues", {"--latitude", "40", "--country", "Estland"}, {"24.000", "40.000", "2"},
         "Länge 24.000, Breite 40.000"},
        {"RoundedUpToTheNextDegree", {"--longitude", "6.9999"}, {"7.000", "51.000", "1"}, "Länge 7.000, Breite 51.000"},
    };
    // Each case starts from a freshly reset request through ReadTable, so the cases cannot
    // influence each other.
    for (const Case& c : cases) {
        TableRequest request;
        const ArgumentsRead read = ReadTable(c.args, request);
        ASSERT_FALSE(read.error) << c.name << ": " << read.error->message;
        EXPECT_EQ(request.fieldTexts.longitude, c.texts.longitude) << c.name;
        EXPECT_EQ(request.fieldTexts.latitude, c.texts.latitude) << c.name;
        EXPECT_EQ(request.fieldTexts.timeZone, c.texts.timeZone) << c.name;
        EXPECT_EQ(PlaceLabel(DescriptionOf(request)), c.place) << c.name;
    }
}

// The typed position keeps the decimals the fields show; the table computes with whole degrees.
TEST(CliOptions, TypedPositionKeepsThreeDecimals)
{
    TableRequest request;
    // -0.7504 and 51.9996 are kept at three decimals as -0.750 and 52.000, while the table's input
    // gets the whole degrees 0 and 52.
    ASSERT_FALSE(ReadTable({"--longitude", "-0.7504", "--latitude", "51.9996"}, request).error);
    EXPECT_EQ(request.input.longitude, 0);
    EXPECT_EQ(request.input.latitude, 52);  // the field shows 52.000
    const TypedPosition typed = TypedPositionOf(request);
    EXPECT_EQ(typed.longitude, -0.75);
    EXPECT_EQ(typed.latitude, 52.0);
    // Choosing a place replaces the typed position, so TypedPositionOf then reports Wien's whole
    // degrees, 16.0 and 48.0.
    ASSERT_FALSE(ReadTable({"--country", "Österreich", "--place", "Wien"}, request).error);
    EXPECT_EQ(TypedPositionOf(request).longitude, 16.0);
    EXPECT_EQ(TypedPositionOf(request).latitude, 48.0);
}

TEST(CliOptions, TableFormatsAndTheirRefusal)
{
    // Format names are the lower-case words txt, csv, json and ics. The --year given alongside
    // them must still reach the table part of the file request.
    const std::pair<const char*, TableFormat> formats[] = {
        {"txt", TableFormat::Text}, {"csv", TableFormat::Csv}, {"json", TableFormat::Json}, {"ics", TableFormat::Ics}};
    for (const auto& [name, format] : formats) {
        TableFileRequest request;
        request.table = DefaultTableRequest(2009);
        const ArgumentsRead read = ReadTableFileArguments({"--year", "2012", "--format", name}, request);
        ASSERT_FALSE(read.error) << name << ": " << read.error->message;
        EXPECT_EQ(request.format, format) << name;
        EXPECT_EQ(request.table.input.year, 2012);
    }
    TableFileRequest request;
    request.table = DefaultTableRequest(2009);
    // Without --format, a file request starts as plain text.
    EXPECT_EQ(request.format, TableFormat::Text);
    // Upper case, unknown names, an empty value and "text" are all refused with the same message
    // pattern. The same request is reused because only the refusal is checked.
    for (const char* bad : {"CSV", "xml", "", "text"}) {
        const ArgumentsRead read = ReadTableFileArguments({"--format", bad}, request);
        ASSERT_TRUE(read.error) << bad;
        EXPECT_EQ(read.error->message,
                  "Unbekanntes Format \"" + std::string(bad) + "\" für --format (möglich: txt, csv, json, ics).");
    }
    EXPECT_NE(TableHelp().find("\n  --format FORMAT       txt: die Textdatei"), std::string::npos);
}

// The format from --format and the ending of --output: the ending chooses
// without --format, and an ending naming another format is refused.
TEST(CliOptions, EndingAndFormatAgree)
{
    struct Case
    {
        std::vector<std::string> args;
        // std::nullopt marks an argument list that must be refused because the ending names a
        // different format than --format.
        std::optional<TableFormat> format;  // nullopt: refused
    };
    // Endings are matched without regard to case (.CSV gives Csv). An unknown ending, "-" or
    // /dev/stdout fall back to text unless --format chooses. A conflict is refused whichever of
    // the two options comes first.
    const Case cases[] = {
        {{}, TableFormat::Text},
        {{"--output", "-"}, TableFormat::Text},
        {{"--output", "plan.CSV"}, TableFormat::Csv},
        {{"--output", "plan.json"}, TableFormat::Json},
        {{"--output", "/tmp/plan.ics"}, TableFormat::Ics},
        {{"--output", "plan.dat"}, TableFormat::Text},
        {{"--output", "/dev/stdout"}, TableFormat::Text},
        {{"--format", "json", "--output", "-"}, TableFormat::Json},
        {{"--format", "csv", "--output", "plan.csv"}, TableFormat::Csv},
        {{"--format", "ics", "--output", "plan.dat"}, TableFormat::Ics},
        {{"--format", "csv", "--output", "plan.json"}, std::nullopt},
        {{"--output", "plan.txt", "--format", "json"}, std::nullopt},
        {{"--format", "txt", "--output", "plan.ics"}, std::nullopt},
    };
    for (const Case& c : cases) {
        TableFileRequest request;
        request.table = DefaultTableRequest(2009);
        const ArgumentsRead read = ReadTableFileArguments(c.args, request);
        // Only a label for failure output: the last argument, or "(none)" for the empty list.
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        if (c.format) {
            ASSERT_FALSE(read.error) << shown << ": " << read.error->message;
            EXPECT_EQ(request.format, *c.format) << shown;
        } else {
            ASSERT_TRUE(read.error) << shown;
            EXPECT_EQ(read.error->exitCode, kExitBadInput);
            // Only the shared part of the conflict message is checked, since the file name and
            // formats differ per case.
            EXPECT_NE(read.error->message.find("gewählt ist aber das Format"), std::string::npos)
                << read.error->message;
        }
    }
}

#ifdef CREPULO_CLI_SKY
TEST(CliOptions, CheckAndCompareFormats)
{
    CheckRequest check;
    check.table = DefaultTableRequest(2009);
    // The check request keeps the typed longitude 6.95 for the sky input, while the table inside
    // it counts the whole degree 6.
    ASSERT_FALSE(ReadCheckArguments({"--format", "json", "--longitude", "6.95"}, check).error);
    EXPECT_EQ(check.format, CheckFormat::Json);
    EXPECT_EQ(SkyInputOfRequest(check.table).longitude, 6.95);
    EXPECT_EQ(SkyInputOfRequest(check.table).table.longitude, 6);
    // The check command accepts only text and json, and does not know the chart's --grid option.
    // The same request is reused because only the refusals matter here.
    ArgumentsRead read = ReadCheckArguments({"--format", "csv"}, check);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->message, "Unbekanntes Format \"csv\" für --format (möglich: text, json).");
    read = ReadCheckArguments({"--grid"}, check);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->message, "Unbekannte Option --grid. \"crepulo-cli check --help\" zeigt die Optionen.");

    // The compare command accepts text, json and csv and starts as text; ics is refused with its
    // own list of choices.
    const std::pair<const char*, CompareFormat> formats[] = {
        {"text", CompareFormat::Text}, {"json", CompareFormat::Json}, {"csv", CompareFormat::Csv}};
    for (const auto& [name, format] : formats) {
        CompareRequest compare;
        compare.table = DefaultTableRequest(2009);
        ASSERT_FALSE(ReadCompareArguments({"--format", name}, compare).error) << name;
        EXPECT_EQ(compare.format, format) << name;
    }
    CompareRequest compare;
    compare.table = DefaultTableRequest(2009);
    EXPECT_EQ(compare.format, CompareFormat::Text);
    read = ReadCompareArguments({"--format", "ics"}, compare);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->message, "Unbekanntes Format \"ics\" für --format (möglich: text, json, csv).");
}
#endif

#ifdef CREPULO_CLI_CHART
TEST(SheetOptions, NeedAPdfFile)
{
    // A null message means the arguments are accepted. The sheet needs --output ending in .pdf,
    // matched without regard to case. "-", /dev/stdout and /dev/null pass without an ending, and
    // "-h.pdf" is a file rather than help. Messages are checked by prefix only.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--year", "2009", "--output", "Blatt.PDF"}, nullptr},
        {{"--output", "-h.pdf"}, nullptr},
        {{"--output", "-"}, nullptr},
        {{"--output", "/dev/stdout"}, nullptr},
        {{"--output", "/dev/null"}, nullptr},
        {{"--year", "2009"}, "Die Option --output fehlt: \"crepulo-cli sheet\" schreibt das Jahresblatt"},
        {{"--output", "blatt.txt"}, "Der Dateiname \"blatt.txt\" muss auf .pdf enden"},
        {{"--output", "pdf"}, "Der Dateiname \"pdf\" muss auf .pdf enden"},
        {{"--format", "csv", "--output", "b.pdf"}, "Unbekannte Option --format. \"crepulo-cli sheet --help\""},
        {{"--year", "1899", "--output", "b.pdf"}, "Es dürfen nur Jahre zwischen \"1900\" und \"2099\""},
    };
    for (const auto& [args, message] : cases) {
        TableRequest request = DefaultTableRequest(2009);
        const ArgumentsRead read = ReadSheetArguments(args, request);
        EXPECT_FALSE(read.help);
        if (message == nullptr) {
            EXPECT_FALSE(read.error) << args.back() << ": " << read.error->message;
        } else {
            ASSERT_TRUE(read.error) << args.back();
            EXPECT_EQ(read.error->exitCode, kExitBadInput);
            // rfind with position 0 can only match at the start, so this checks that the message
            // begins with the expected text.
            EXPECT_EQ(read.error->message.rfind(message, 0), 0u) << read.error->message;
        }
    }
}

// Resets the whole chart request, curves and colours included, and then its table part, so each
// call starts from the same defaults.
ArgumentsRead ReadChart(const std::vector<std::string>& args, ChartRequest& request)
{
    request = ChartRequest{};
    request.table = DefaultTableRequest(2009);
    return ReadChartArguments(args, request);
}

TEST(ChartOptions, ReadsTheCurvesColoursAndFormat)
{
    ChartRequest request;
    // "#0080fF" is accepted with a leading # and mixed-case digits, and only the evening colour
    // changes. --no-morning hides the morning curve alone. --month without --day gives a monthly
    // period, and ".SVG" chooses SVG.
    ArgumentsRead read = ReadChart({"--grid", "--no-morning", "--evening-colour", "#0080fF", "--month", "6",
                                    "--output", "Juni.SVG"},
                                   request);
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_TRUE(request.grid);
    EXPECT_FALSE(request.showMorning);
    EXPECT_TRUE(request.showEvening);
    EXPECT_EQ(request.morningColour, kMorningStartColour);
    EXPECT_EQ(request.eveningColour, MakeColour(0x00, 0x80, 0xFF));
    EXPECT_EQ(request.format, ChartImageFormat::Svg);
    EXPECT_EQ(request.table.input.period, Period::Month);

    // "-h.png" after --output is a file name whose ending picks PNG, not a request for help.
    read = ReadChart({"--output", "-h.png"}, request);
    EXPECT_FALSE(read.help);
    EXPECT_EQ(request.format, ChartImageFormat::Png);
    // Standard output and pipes carry no ending: PNG, or what --format says.
    ASSERT_FALSE(ReadChart({"--output", "-"}, request).error);
    EXPECT_EQ(request.format, ChartImageFormat::Png);
    ASSERT_FALSE(ReadChart({"--format", "svg", "--output", "/dev/stdout"}, request).error);
    EXPECT_EQ(request.format, ChartImageFormat::Svg);
    ASSERT_FALSE(ReadChart({"--format", "svg", "--output", "bild.svg"}, request).error);
    EXPECT_EQ(request.format, ChartImageFormat::Svg);
    // A .png name with --format svg is refused, and the message states that nothing was written.
    read = ReadChart({"--format", "svg", "--output", "bild.png"}, request);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->message, "Der Dateiname \"bild.png\" endet auf .png, gewählt ist aber das Format svg (.svg). "
                                   "Es wurde nichts geschrieben.");
    // The failed read leaves the true-twilight switch at its default; --true is read only when sky
    // support is compiled in.
    EXPECT_FALSE(request.trueTwilight);
#ifdef CREPULO_CLI_SKY
    read = ReadChart({"--true", "--output", "b.png"}, request);
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_TRUE(request.trueTwilight);
#endif
}

TEST(ChartOptions, RefusesBadColoursAndFiles)
{
    // Colours must be six hexadecimal digits. "0x00FF" and "-0FFFF" are refused, and so are an
    // option in place of the colour, a flag with a value, a missing --output and a .jpg ending.
    // All messages are checked by prefix.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--morning-colour", "0x00FF", "--output", "b.png"},
         "Ungültige Farbe für --morning-colour: \"0x00FF\" (erwartet RRGGBB in Hexadezimalziffern, z. B. 0000FF "
         "für Blau)."},
        {{"--evening-colour=-0FFFF", "--output", "b.png"}, "Ungültige Farbe für --evening-colour: \"-0FFFF\""},
        {{"--morning-colour", "--output", "b.png"}, "Der Option --morning-colour fehlt ihr Wert."},
        {{"--grid=1", "--output", "b.png"}, "Unbekannte Option --grid=1. \"crepulo-cli chart --help\""},
        {{"--grid"}, "Die Option --output fehlt: \"crepulo-cli chart\" schreibt ein Bild"},
        {{"--output", "b.jpg"}, "Unbekanntes Bildformat für \"b.jpg\""},
    };
    for (const auto& [args, message] : cases) {
        ChartRequest request;
        const ArgumentsRead read = ReadChart(args, request);
        ASSERT_TRUE(read.error) << args.front();
        EXPECT_EQ(read.error->message.rfind(message, 0), 0u) << read.error->message;
    }
}

TEST(PaintHelper, LiesInTheProgramFolderOrBesideCrepuloCli)
{
    // From the path of crepulo-cli, two places are given in this order. The first is a
    // crepulo-cli-paint that normalises to somewhere under /opt/crepulo/. The second is
    // /opt/crepulo/bin/crepulo-cli-paint, beside the program itself.
    const std::vector<std::filesystem::path> places = PaintHelperPlaces("/opt/crepulo/bin/crepulo-cli");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places.front().lexically_normal().string().rfind("/opt/crepulo/", 0), 0u) << places.front();
    EXPECT_EQ(places.front().filename(), "crepulo-cli-paint");
    EXPECT_EQ(places.back(), "/opt/crepulo/bin/crepulo-cli-paint");
}
#endif

} // namespace
