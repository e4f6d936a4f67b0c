// crepulo-cli sheet run as a process: the PDF it writes read back with
// poppler's tools (pdfinfo, pdftotext) by the year sheet's own checker against
// the text file that crepulo-cli table writes for the same options, and its
// files written whole or not at all.

#include "chart/YearSheet.h"
#include "tests/CheckerBatch.h"
#include "tests/schedule/StartUpTables.h"

#include <QDate>
#include <QRectF>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

// One run of the sheet command: its options, the heading and period the checker expects, and the
// same table built in-process so that the chart's place on the page can be computed.
struct SheetCliCase
{
    const char* name;
    std::vector<std::string> args;  // the table options
    const char* title;              // the heading, as the user guide describes it
    const char* period;             // "year", "month" or "day"
    // The same table as the engine's input and the field texts, for the chart's place on the page.
    ScheduleInput input;
    PlaceFieldTexts texts;
    // Empty for a position typed as longitude and latitude; otherwise the pair is passed to
    // DescribeTable as it stands.
    std::optional<PlaceChoice> chosen;
};
void PrintTo(const SheetCliCase& c, std::ostream* os) { *os << c.name; }

// The engine's input for the typed-position month: February 2012, the morning 15 minutes earlier
// and no time before 06:30.
ScheduleInput TypedBerlinFebruary()
{
    ScheduleInput input = StartUpInput(Period::Month, 2012, 2);
    input.longitude = 13;
    input.latitude = 52;
    input.morningOffsetMinutes = -15;
    input.notBefore = {6, 30};
    return input;
}

// The engine's input for the single day in June 2009.
ScheduleInput ViennaMidsummer()
{
    ScheduleInput input = StartUpInput(Period::Day, 2009, 6, 21);
    input.longitude = 16;
    input.latitude = 48;
    return input;
}

// One case per period; the field texts and choices must give DescribeTable the same heading the
// program prints, which the test checks against title.
const SheetCliCase kCases[] = {
    {"StartUpPlaceYear", {"--year", "2009"}, "Dämmerungszeiten 2009 – Deutschland, PLZ=46", "year",
     StartUpInput(Period::Year, 2009), {"6.000", "51.000", "1"}, PlaceChoice{0, 46}},
    {"TypedPositionMonth",
     {"--longitude", "13.4", "--latitude", "52.5", "--year", "2012", "--month", "2", "--morning-offset", "-15",
      "--not-before", "06:30"},
     "Dämmerungszeiten Februar 2012 – Länge 13.400, Breite 52.500", "month", TypedBerlinFebruary(),
     {"13.400", "52.500", "1"}, std::nullopt},
    {"ViennaDay", {"--country", "Österreich", "--place", "Wien", "--year", "2009", "--month", "6", "--day", "21"},
     "Dämmerungszeiten 21. Juni 2009 – Österreich, Wien", "day", ViennaMidsummer(), {"16.000", "48.000", "1"},
     PlaceChoice{15, 13}},
};

// For the single runs: SOURCE_DATE_EPOCH is set before each test and removed after it, so no test
// leaves it in the environment, and each test writes into its own scratch folder.
class SheetCli : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("SOURCE_DATE_EPOCH", "1714550400"); }  // 2024-05-01 08:00 UTC
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    // The arguments are taken by value, so putting the subcommand in front leaves the caller's
    // vector unchanged.
    ChildRun Cli(const std::string& command, std::vector<std::string> args) const
    {
        args.insert(args.begin(), command);
        return RunChild(CREPULO_CLI_PATH, args);
    }

    // The names left in the scratch folder, used to show that a run leaves no other file behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    ScratchFolder m_folder{"crepulo-sheet-cli"};
    // Refers into m_folder, which is declared before it and therefore already built when this
    // reference is bound.
    const fs::path& m_dir = m_folder.path;
};

// The suite runs crepulo-cli for every case first and has one Python process
// read all the sheets back; each case then looks at its own runs and report.
class SheetCliPdf : public ::testing::TestWithParam<SheetCliCase>
{
protected:
    struct Result
    {
        fs::path pdf;
        ChildRun sheet;  // crepulo-cli sheet
        ChildRun table;  // crepulo-cli table, the same options
        std::string title;
        std::size_t rows = 0;
        CheckerReport report;
    };

    // Runs "sheet" and then "table" with one argument vector: the front becomes "table" and the
    // last entry, the PDF's path after "--output", becomes table.txt, so both runs get the same
    // options.
    static Result WriteSheet(const SheetCliCase& c, const fs::path& dir, std::vector<std::string>& check)
    {
        Result result;
        fs::create_directories(dir);
        result.pdf = dir / "Blatt.pdf";
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "sheet");
        args.insert(args.end(), {"--output", result.pdf.string()});
        result.sheet = RunChild(CREPULO_CLI_PATH, args);
        args.front() = "table";
        args.back() = (dir / "table.txt").string();
        result.table = RunChild(CREPULO_CLI_PATH, args);

        // The chart's rectangle on the first page, in points, with a point to spare.
        SheetInput input;
        CTwilightCalc calc;
        input.rows = BuildRows(c.input, calc);
        input.description = DescribeTable(c.input, c.texts.longitude, c.texts.latitude, c.texts.timeZone, c.chosen);
        result.title = SheetTitle(input).toStdString();
        result.rows = input.rows.size();
        const SheetLayout layout = LayOutSheet(input);
        // Without a chart on the first page check is left as passed in, and the case gets no
        // checker report.
        if (!layout.pages.front().chart.has_value())
            return result;
        const PixelRect& chartRect = layout.pages.front().chart->rect;
        const QRectF chart(chartRect.left, chartRect.top, chartRect.Width(), chartRect.Height());
        // The layout's coordinates start at the printable area, so its top-left in points is added
        // to every edge.
        const QPointF origin = SheetPageLayout().paintRect(QPageLayout::Point).topLeft();
        // Sheet units to points plus the page origin plus the spare point: -1 on the left and top,
        // +1 on the right and bottom widen the box by one point on each side.
        auto points = [&](double units, double originPoints, double spare) {
            return std::to_string(units / kSheetUnitsPerPoint + originPoints + spare);
        };
        check = {"--pdf", result.pdf.string(), "--txt", (dir / "table.txt").string(), "--period", c.period,
                 "--title", c.title, "--chart", points(chart.left(), origin.x(), -1),
                 points(chart.top(), origin.y(), -1), points(chart.right(), origin.x(), 1),
                 points(chart.bottom(), origin.y(), 1)};
        return result;
    }

    // The fixed time is set only while every case runs, then removed; PrepareAndCheckCases calls
    // WriteSheet for each case and fills s_results by name.
    static void SetUpTestSuite()
    {
        qputenv("SOURCE_DATE_EPOCH", "1714550400");  // 2024-05-01 08:00 UTC
        s_folder = std::make_unique<ScratchFolder>("crepulo-sheet-cli");
        PrepareAndCheckCases(CREPULO_SHEET_CHECK, s_folder->path, kCases, s_results, &WriteSheet);
        qunsetenv("SOURCE_DATE_EPOCH");
    }

    // The results go first, then the folder their files live in.
    static void TearDownTestSuite()
    {
        s_results.clear();
        s_folder.reset();
    }

    static inline std::unique_ptr<ScratchFolder> s_folder;
    static inline std::map<std::string, Result> s_results;
};

TEST_P(SheetCliPdf, PopplerReadsEveryRowOfTheTable)
{
    const SheetCliCase& c = GetParam();
    // Looked up by name; operator[] gives a default Result, with exit codes as
    // default-constructed, if the case was never prepared.
    const Result& result = s_results[c.name];
    ASSERT_EQ(result.sheet.exitCode, 0) << result.sheet.output;
    EXPECT_EQ(result.sheet.output, "");
    ASSERT_EQ(result.table.exitCode, 0) << result.table.output;
    ASSERT_EQ(result.title, c.title);
    // An exit code of -1 means the checker gave no report for this case.
    ASSERT_NE(result.report.exitCode, -1) << "the first page has no chart, or: " << result.report.output;
    EXPECT_EQ(result.report.exitCode, 0) << result.report.output;
    // A year's sheet takes two pages, a month's or a day's one.
    EXPECT_NE(result.report.output.find("checked " + std::to_string(result.rows) + " rows on "
                                        + (std::string(c.period) == "year" ? "2" : "1") + " pages"),
              std::string::npos)
        << result.report.output;

    const ChildRun text = RunChild("/usr/bin/pdftotext", {result.pdf.string(), "-"});
    // The footer's date comes from the fixed SOURCE_DATE_EPOCH set for the suite.
    EXPECT_NE(text.output.find("Crepulo 1.0, erstellt am 01.05.2024"), std::string::npos) << text.output;
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetCliPdf, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without SOURCE_DATE_EPOCH the footer carries the day the sheet was made.
TEST_F(SheetCli, FooterDateIsTodayWithoutAFixedTime)
{
    // SetUp has set the fixed time; removing it makes the program take the current date.
    qunsetenv("SOURCE_DATE_EPOCH");
    // The run may cross midnight, so the dates before and after it are both accepted.
    const QDate before = QDate::currentDate();
    ASSERT_EQ(Cli("sheet", {"--year", "2009", "--month", "1", "--output", (m_dir / "b.pdf").string()}).exitCode, 0);
    const QDate after = QDate::currentDate();
    const std::string text = RunChild("/usr/bin/pdftotext", {(m_dir / "b.pdf").string(), "-"}).output;
    const std::string expected = "erstellt am " + before.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    const std::string later = "erstellt am " + after.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    EXPECT_TRUE(text.find(expected) != std::string::npos || text.find(later) != std::string::npos) << text;
}

// A 300000-byte file is replaced by a two-page PDF, and the folder afterwards holds only that
// name, with its upper-case extension kept.
TEST_F(SheetCli, ExistingFileIsReplacedWhole)
{
    const fs::path path = m_dir / "blatt.PDF";
    WriteFileBytes(path, std::string(300000, 'x'));
    const ChildRun run = Cli("sheet", {"--year", "2009", "--output", path.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFileBytes(path).substr(0, 5), "%PDF-");
    const ChildRun info = RunChild("/usr/bin/pdfinfo", {path.string()});
    EXPECT_NE(info.output.find("Pages:           2\n"), std::string::npos) << info.output;
    EXPECT_EQ(Entries(), std::vector<std::string>{"blatt.PDF"});
}

// A folder in place of the output file: exit code 1, the message, and the folder still alone and
// still empty.
TEST_F(SheetCli, FolderInPlaceOfTheFileIsReportedAndLeftAlone)
{
    fs::create_directory(m_dir / "ordner.pdf");
    const ChildRun run = Cli("sheet", {"--output", (m_dir / "ordner.pdf").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("nicht zum schreiben öffnen"), std::string::npos) << run.output;
    EXPECT_EQ(Entries(), std::vector<std::string>{"ordner.pdf"});
    EXPECT_TRUE(fs::is_empty(m_dir / "ordner.pdf"));
}

} // namespace
