// crepulo-cli sheet run as a process: the PDF it writes read back with
// poppler's tools (pdfinfo, pdftotext) by the year sheet's own checker against
// the text file that crepulo-cli table writes for the same options, and its
// files written whole or not at all.

#include "chart/YearSheet.h"

#include <QRectF>
#include "tests/schedule/ChildProcess.h"
#include "tests/schedule/StartUpTables.h"

#include <QDate>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct SheetCliCase
{
    const char* name;
    std::vector<std::string> args;  // the table options
    const char* title;              // the heading, as the user guide describes it
    const char* period;             // "year", "month" or "day"
    // The same table as the engine's input and the field texts, for the chart's place on the page.
    ScheduleInput input;
    PlaceFieldTexts texts;
    std::optional<PlaceChoice> chosen;
};
void PrintTo(const SheetCliCase& c, std::ostream* os) { *os << c.name; }

ScheduleInput TypedBerlinFebruary()
{
    ScheduleInput input = StartUpInput(Period::Month, 2012, 2);
    input.longitude = 13;
    input.latitude = 52;
    input.morningOffsetMinutes = -15;
    input.notBefore = {6, 30};
    return input;
}

ScheduleInput ViennaMidsummer()
{
    ScheduleInput input = StartUpInput(Period::Day, 2009, 6, 21);
    input.longitude = 16;
    input.latitude = 48;
    return input;
}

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

class SheetCli : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("SOURCE_DATE_EPOCH", "1714550400"); }  // 2024-05-01 08:00 UTC
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    ChildRun Cli(const std::string& command, std::vector<std::string> args) const
    {
        args.insert(args.begin(), command);
        return RunChild(CREPULO_CLI_PATH, args);
    }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    ScratchFolder m_folder{"crepulo-sheet-cli"};
    const fs::path& m_dir = m_folder.path;
};

class SheetCliPdf : public SheetCli, public ::testing::WithParamInterface<SheetCliCase> {};

TEST_P(SheetCliPdf, PopplerReadsEveryRowOfTheTable)
{
    const SheetCliCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", (m_dir / "Blatt.pdf").string()});
    const ChildRun sheet = Cli("sheet", args);
    ASSERT_EQ(sheet.exitCode, 0) << sheet.output;
    EXPECT_EQ(sheet.output, "");
    args.back() = (m_dir / "table.txt").string();
    ASSERT_EQ(Cli("table", args).exitCode, 0);

    // The chart's rectangle on the first page, in points, with a point to spare.
    SheetInput input;
    CTwilightCalc calc;
    input.rows = BuildRows(c.input, calc);
    input.description = DescribeTable(c.input, c.texts.longitude, c.texts.latitude, c.texts.timeZone, c.chosen);
    ASSERT_EQ(SheetTitle(input).toStdString(), c.title);
    const SheetLayout layout = LayOutSheet(input);
    ASSERT_TRUE(layout.pages.front().chart.has_value());
    const PixelRect& chartRect = layout.pages.front().chart->rect;
    const QRectF chart(chartRect.left, chartRect.top, chartRect.Width(), chartRect.Height());
    const QPointF origin = SheetPageLayout().paintRect(QPageLayout::Point).topLeft();
    auto points = [&](double units, double originPoints, double spare) {
        return std::to_string(units / kSheetUnitsPerPoint + originPoints + spare);
    };
    const ChildRun check = RunChild(
        "/usr/bin/python3",
        {CREPULO_SHEET_CHECK, "--pdf", (m_dir / "Blatt.pdf").string(), "--txt", (m_dir / "table.txt").string(),
         "--period", c.period, "--title", c.title, "--chart", points(chart.left(), origin.x(), -1),
         points(chart.top(), origin.y(), -1), points(chart.right(), origin.x(), 1),
         points(chart.bottom(), origin.y(), 1)});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("checked " + std::to_string(input.rows.size()) + " rows on "
                                + (std::string(c.period) == "year" ? "2" : "1") + " pages"),
              std::string::npos)
        << check.output;

    const ChildRun text = RunChild("/usr/bin/pdftotext", {(m_dir / "Blatt.pdf").string(), "-"});
    EXPECT_NE(text.output.find("Crepulo 1.0, erstellt am 01.05.2024"), std::string::npos) << text.output;
}
INSTANTIATE_TEST_SUITE_P(Sheet, SheetCliPdf, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without SOURCE_DATE_EPOCH the footer carries the day the sheet was made.
TEST_F(SheetCli, FooterDateIsTodayWithoutAFixedTime)
{
    qunsetenv("SOURCE_DATE_EPOCH");
    const QDate before = QDate::currentDate();
    ASSERT_EQ(Cli("sheet", {"--year", "2009", "--month", "1", "--output", (m_dir / "b.pdf").string()}).exitCode, 0);
    const QDate after = QDate::currentDate();
    const std::string text = RunChild("/usr/bin/pdftotext", {(m_dir / "b.pdf").string(), "-"}).output;
    const std::string expected = "erstellt am " + before.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    const std::string later = "erstellt am " + after.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    EXPECT_TRUE(text.find(expected) != std::string::npos || text.find(later) != std::string::npos) << text;
}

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
