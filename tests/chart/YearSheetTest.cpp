// The year sheet: its laid-out pages (sizes, fits, overlaps) for many inputs,
// and the PDF it makes read back with poppler's tools (pdfinfo, pdfimages,
// pdffonts, pdftotext) by a Python script against the exported text file.

#include "chart/ScenePainter.h"
#include "chart/YearSheet.h"

#include "locations/Locations.h"
#include "schedule/Export.h"
#include "tests/CheckerBatch.h"

#include "chart/ChartResources.h"

#include <QFontMetrics>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

// One row of the parameter table that both the layout and the PDF suites use. A negative country
// means the place is typed: the coordinates come from the longitude and latitude texts and the
// time zone. Otherwise country and position pick a list place, and the two texts are replaced by
// that place's own.
struct SheetCase
{
    const char* name;
    int country;  // -1: typed position
    int position;
    const char* longitudeText;
    const char* latitudeText;
    int timeZone;
    bool summerTime;
    Period period;
    int year;
    int month;
    int day;
    // Minutes added to the morning times. eveningOffset does the same for the evening, and
    // notBefore and notAfter are clock limits. TypedLeapYearWithLimits uses -15 and 10 with limits
    // 06:30 and 21:00, and the marks test below expects "06:30²" and "21:00²" from it.
    int morningOffset;
    ClockTime notBefore;
    int eveningOffset;
    ClockTime notAfter;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

// The marks test and the title test pick entries by index (0, 1, 2, 5, 7, 8), so inserting or
// reordering cases here changes what they check.
const SheetCase kCases[] = {
    {"ListPlaceYear2009", 0, 46, "", "", 1, true, Period::Year, 2009, 1, 1, 0, {0, 0}, 0, {23, 59}},
    {"TypedLeapYearWithLimits", -1, 0, "13.400", "52.500", 1, true, Period::Year, 2012, 1, 1, -15, {6, 30}, 10,
     {21, 0}},
    {"PolarNorthNoSummerTime", -1, 0, "25.000", "70.000", 1, false, Period::Year, 2010, 1, 1, 0, {0, 0}, 0, {23, 59}},
    {"LongPlaceNameMonth", 20, 0, "", "", 1, true, Period::Month, 2009, 7, 1, 0, {0, 0}, 0, {23, 59}},
    {"FebruaryLeapMonth", 15, 13, "", "", 1, true, Period::Month, 2012, 2, 1, 30, {0, 0}, -30, {23, 59}},
    {"SouthernDay", -1, 0, "-58.380", "-34.600", -3, false, Period::Day, 2011, 12, 21, 0, {0, 0}, 0, {23, 59}},
    {"MidsummerDay", 0, 46, "", "", 1, true, Period::Day, 2009, 6, 21, 0, {0, 0}, 0, {23, 59}},
    {"MarchWithSwitchSunday", 0, 46, "", "", 1, true, Period::Month, 2009, 3, 1, 0, {6, 0}, 0, {23, 59}},
    {"OctoberNoSummerTime", 0, 46, "", "", 1, false, Period::Month, 2009, 10, 1, 0, {0, 0}, 0, {23, 59}},
};

// Builds the sheet input the way the dialog would. The rows come from CTwilightCalc. The creation
// date and version are fixed so that footers can be compared to literal strings.
SheetInput InputOf(const SheetCase& c)
{
    ScheduleInput in;
    std::optional<PlaceChoice> chosen;
    // The typed texts are the default. For a list place they are overwritten with the place's
    // field texts, so the description shows those. std::to_string renders a time zone of -3 as
    // "-3".
    PlaceFieldTexts texts{c.longitudeText, c.latitudeText, std::to_string(c.timeZone)};
    if (c.country >= 0) {
        chosen = PlaceChoice{c.country, c.position};
        texts = FieldTextsOfPlace(*chosen);
        const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(c.country, c.position));
        in.longitude = place.longitude;
        in.latitude = place.latitude;
        in.timeZone = place.timeZone;
    } else {
        // For a typed place the numbers come from LeadingInteger of the texts, while DescribeTable
        // below still gets the texts themselves.
        in.longitude = LeadingInteger(c.longitudeText);
        in.latitude = LeadingInteger(c.latitudeText);
        in.timeZone = c.timeZone;
    }
    in.summerTime = c.summerTime;
    in.period = c.period;
    in.year = c.year;
    in.month = c.month;
    in.day = c.day;
    in.morningOffsetMinutes = c.morningOffset;
    in.notBefore = c.notBefore;
    in.eveningOffsetMinutes = c.eveningOffset;
    in.notAfter = c.notAfter;
    SheetInput input;
    CTwilightCalc calc;
    input.rows = BuildRows(in, calc);
    input.description = DescribeTable(in, texts.longitude, texts.latitude, texts.timeZone, chosen);
    input.createdOn = QDate(2024, 5, 1);
    input.programVersion = QStringLiteral("1.0");
    return input;
}

// True when inner lies within outer, widened by tolerance on every side. The tolerance absorbs
// rounding between layout units and measured text extents.
bool Inside(const QRectF& inner, const QRectF& outer, double tolerance)
{
    return inner.left() >= outer.left() - tolerance && inner.top() >= outer.top() - tolerance
           && inner.right() <= outer.right() + tolerance && inner.bottom() <= outer.bottom() + tolerance;
}

// Strict overlap test with each edge pulled in by tolerance. Boxes that only share an edge, or
// overlap by less than the tolerance, do not meet. With tolerance 5, a ending at 100 and b
// starting at 97: 97 + 5 < 100 fails, so they do not meet.
bool Meet(const QRectF& a, const QRectF& b, double tolerance)
{
    return a.left() + tolerance < b.right() && b.left() + tolerance < a.right() && a.top() + tolerance < b.bottom()
           && b.top() + tolerance < a.bottom();
}

QRectF RectOf(const PixelRect& r)
{
    return QRectF(r.left, r.top, r.Width(), r.Height());
}

// Keeps only the text primitives, in scene order, and copies them out of the variant.
std::vector<SceneText> TextsOf(const SheetPage& page)
{
    std::vector<SceneText> texts;
    for (const ScenePrimitive& item : page.scene.items) {
        if (const SceneText* t = std::get_if<SceneText>(&item))
            texts.push_back(*t);
    }
    return texts;
}

// Where a text's ink may lie: its extent as the painter measures it, placed in its box.
QRectF BoundsOf(const SceneText& t)
{
    // The width is the horizontal advance of the whole UTF-8 text and the height is the font's
    // line height, measured with the font the painter gets. PlacedTextRect then positions that
    // extent inside the text's box according to its placement.
    const QFontMetrics metrics(PrintFont(t.font));
    return RectOf(PlacedTextRect(t, metrics.horizontalAdvance(QString::fromStdString(t.text)), metrics.height()));
}

std::string Describe(const SceneText& t)
{
    return t.text + " in (" + std::to_string(t.box.left) + "," + std::to_string(t.box.top) + " "
           + std::to_string(t.box.Width()) + "x" + std::to_string(t.box.Height()) + ")";
}

class SheetLayoutCases : public ::testing::TestWithParam<SheetCase> {};

// No type below 6 pt, every text inside its cell, no two cells and no cell
// and the chart overlapping, everything on the printable area.
TEST_P(SheetLayoutCases, TextsFitTheirCellsAndNothingOverlaps)
{
    const SheetInput input = InputOf(GetParam());
    const SheetLayout layout = LayOutSheet(input);
    // A year sheet has two pages (chart, then table); month and day sheets have one.
    ASSERT_EQ(layout.pages.size(), input.description.input.period == Period::Year ? 2u : 1u);
    const QRectF printable(0, 0, layout.width, layout.height);
    // Font heights are stored negative, hence the minus in the size check below.
    const double sixPoints = 6 * kSheetUnitsPerPoint;
    const double tolerance = 0.05 * kSheetUnitsPerPoint;
    // Counts every text on all pages so the end can check there are more than three per row: date,
    // morning and evening, plus titles and labels.
    std::size_t count = 0;
    for (const SheetPage& page : layout.pages) {
        const std::vector<SceneText> texts = TextsOf(page);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const SceneText& t = texts[i];
            const QRectF cell = RectOf(t.box);
            ++count;
            EXPECT_GE(-t.font.height, sixPoints) << Describe(t);
            EXPECT_TRUE(Inside(BoundsOf(t), cell, tolerance)) << Describe(t);
            EXPECT_TRUE(Inside(cell, printable, tolerance)) << Describe(t);
            // An ellipsis would mean the layout had to shorten a text; no case here should need
            // that.
            EXPECT_FALSE(t.text.ends_with("…")) << "shortened: " << Describe(t);
            // Each pair of text cells is compared once (j > i). The chart's rectangle is checked
            // separately, just below.
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Meet(cell, RectOf(texts[j].box), tolerance)) << Describe(t) << " meets " << Describe(texts[j]);
            if (page.chart) {
                EXPECT_FALSE(Meet(cell, RectOf(page.chart->rect), tolerance)) << Describe(t) << " meets the chart";
            }
        }
        if (page.chart) {
            EXPECT_TRUE(Inside(RectOf(page.chart->rect), printable, tolerance));
            // The chart's labels are 10 chart pixels high.
            EXPECT_GE(10 * page.chart->scale, sixPoints);
            EXPECT_EQ(page.chart->data.rows.size(), input.rows.size());
        }
    }
    EXPECT_GT(count, input.rows.size() * 3);
}

// Page count and size, vector chart, embedded fonts, every row's texts in
// their places, nothing overlapping and the footer's fingerprint of the file.
// The suite writes every case's PDF first and has one Python process read
// them all back; each case then looks at its own report.
class SheetPdf : public ::testing::TestWithParam<SheetCase>
{
protected:
    // Per-case outcome. problem is empty when the PDF and its text file were written. rows is the
    // row count the checker must report.
    struct Result
    {
        std::string problem;  // what kept the PDF from being made
        std::size_t rows = 0;
        CheckerReport report;
    };

    // Writes the case's PDF and exported table into dir and fills check with the script's
    // arguments. On failure it returns a Result naming the problem without filling check.
    static Result WritePdf(const SheetCase& c, const fs::path& dir, std::vector<std::string>& check)
    {
        const SheetInput input = InputOf(c);
        Result result;
        result.rows = input.rows.size();
        const std::string pdf = SheetPdfBytes(input);
        if (pdf.empty())
            return {"no PDF was made", result.rows, {}};
        const SheetLayout layout = LayOutSheet(input);
        // The chart's rectangle is needed below for the --chart arguments.
        if (!layout.pages.front().chart.has_value())
            return {"the first page has no chart", result.rows, {}};
        fs::create_directories(dir);
        WriteFileBytes(dir / "sheet.pdf", pdf);
        WriteFileBytes(dir / "table.txt", ExportTableBytes(input.rows));
        const char* period = input.description.input.period == Period::Year    ? "year"
                             : input.description.input.period == Period::Month ? "month"
                                                                               : "day";
        // The chart's rectangle on the page, in points, with a point to spare.
        const QRectF chart = RectOf(layout.pages.front().chart->rect);
        // Layout coordinates start at the printable area's corner. Adding the paint rect's
        // top-left in points turns them into page coordinates, as poppler reports them.
        const QPointF origin = SheetPageLayout().paintRect(QPageLayout::Point).topLeft();
        // Converts layout units to points and adds the origin and the spare. -1 on left and top
        // and +1 on right and bottom widen the box by one point. A left edge 10 points in, with an
        // origin of 28, gives "37.000000".
        auto points = [&](double units, double originPoints, double spare) {
            // With a point whatever the process locale (std::to_string follows it).
            return QString::number(units / kSheetUnitsPerPoint + originPoints + spare, 'f', 6).toStdString();
        };
        // The script compares the PDF against table.txt and checks that the chart lies inside the
        // given box: left, top, right, bottom.
        check = {"--pdf", (dir / "sheet.pdf").string(), "--txt", (dir / "table.txt").string(),
                 "--period", period, "--title", SheetTitle(input).toStdString(), "--chart",
                 points(chart.left(), origin.x(), -1), points(chart.top(), origin.y(), -1),
                 points(chart.right(), origin.x(), 1), points(chart.bottom(), origin.y(), 1)};
        return result;
    }

    // Runs once for the whole suite. It writes every case into one scratch folder, runs the
    // CREPULO_SHEET_CHECK script over them through PrepareAndCheckCases, and fills s_results keyed
    // by case name. The tests afterwards only read s_results.
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<ScratchFolder>("crepulo-sheet");
        PrepareAndCheckCases(CREPULO_SHEET_CHECK, s_folder->path, kCases, s_results, &WritePdf);
    }

    // Results are cleared before the folder is released.
    static void TearDownTestSuite()
    {
        s_results.clear();
        s_folder.reset();
    }

    // Static so that all parameterized instances share the one batch run; inline, so no definition
    // outside the class is needed.
    static inline std::unique_ptr<ScratchFolder> s_folder;
    static inline std::map<std::string, Result> s_results;
};

TEST_P(SheetPdf, PopplerReadsEveryRowAndTheFingerprint)
{
    const Result& result = s_results[GetParam().name];
    // An empty problem means both files were written and the checker ran on them.
    ASSERT_EQ(result.problem, "");
    EXPECT_EQ(result.report.exitCode, 0) << result.report.output;
    // The checker's output must name exactly the number of rows built for this case, as "checked N
    // rows".
    EXPECT_NE(result.report.output.find("checked " + std::to_string(result.rows) + " rows"), std::string::npos)
        << result.report.output;
}

// Both suites run over kCases, and each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Sheet, SheetLayoutCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Sheet, SheetPdf, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sheet, TitleAndFootersNameThePlacePeriodVersionDateAndFingerprint)
{
    // kCases[0] is ListPlaceYear2009, a list place with two pages.
    const SheetInput input = InputOf(kCases[0]);
    EXPECT_EQ(SheetTitle(input), QStringLiteral("Dämmerungszeiten 2009 – Deutschland, PLZ=46"));
    const SheetLayout layout = LayOutSheet(input);
    const QString fingerprint = TableFingerprint(input.rows);
    // The footer shows the fingerprint as 16 characters, and every page must carry it.
    ASSERT_EQ(fingerprint.size(), 16);
    for (const SheetPage& page : layout.pages) {
        QStringList texts;
        for (const SceneText& t : TextsOf(page))
            texts << QString::fromStdString(t.text);
        EXPECT_TRUE(texts.contains(QStringLiteral("Crepulo 1.0, erstellt am 01.05.2024")));
        EXPECT_TRUE(texts.contains(QStringLiteral("SHA-256 der Textdatei: ") + fingerprint));
    }
    // kCases[5] is SouthernDay, a typed place. Its title names the typed longitude and latitude
    // and the single day's date.
    SheetInput day = InputOf(kCases[5]);
    EXPECT_EQ(SheetTitle(day), QStringLiteral("Dämmerungszeiten 21. Dezember 2011 – Länge -58.380, Breite -34.600"));
}

// The sheet's chart labels, measured as the painter measures them, neither
// overlap nor touch: the month chart's "30" touched "Datum" when "Datum" stood
// beside the date numbers as in the dialog.
TEST_P(SheetLayoutCases, ChartLabelsDoNotTouchNotEvenThirtyAndDatum)
{
    const SheetLayout layout = LayOutSheet(InputOf(GetParam()));
    // Label extents are measured with the chart label font in its drawn form, which is how the
    // painter measures them.
    const QFontMetrics metrics(DrawnFont(*g_chartFonts.GetFont(6, ChartLabelFont().height, ChartLabelFont().weight,
                                                               QString::fromStdString(ChartLabelFont().face))));
    ASSERT_TRUE(layout.pages.front().chart.has_value());
    std::vector<std::pair<std::string, QRect>> labels;
    // Rebuilds the chart's own scene from its data and places each label's measured extent in its
    // box. Any intersection between two labels fails.
    for (const ScenePrimitive& item : BuildChartScene(layout.pages.front().chart->data).items) {
        if (const SceneText* t = std::get_if<SceneText>(&item)) {
            const PixelRect r = PlacedTextRect(*t, metrics.horizontalAdvance(QString::fromStdString(t->text)),
                                               metrics.height());
            labels.emplace_back(t->text, QRect(r.left, r.top, r.Width(), r.Height()));
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].second.intersects(labels[j].second)) << labels[i].first << " meets " << labels[j].first;
    }
}

// The table's marks and their legend: the switch Sundays where summer time is
// kept, times set by a limit, days without darkness; the note on the clock
// times on every page with a table.
TEST(Sheet, TableMarksTheSwitchSundaysLimitsAndDaysWithoutDarkness)
{
    // index points into kCases. marked and absent texts are sought on the table page. Legends are
    // sought by their first 20 bytes, because they are wrapped over several lines.
    struct Case
    {
        int index;  // in kCases
        std::vector<std::string> marked;  // texts that must appear
        std::vector<std::string> legends;
        std::vector<std::string> absent;
    };
    const std::string noDarkness = "¹ Tag ohne Dunkelheit: Die Sonne sinkt nicht 6° unter den Horizont, die Zeiten "
                                   "sind keine Dämmerung.";
    const std::string limit = "² Zeit durch „Nicht vor“ bzw. „Nicht nach“ gesetzt.";
    const std::string switchDay = "³ Umstellung der Uhr um 2 Uhr: Die Zeiten dieses Tages gelten für die Uhrzeit vor "
                                  "der Umstellung (im März Winterzeit, im Oktober Sommerzeit). Nach der Umstellung "
                                  "zeigt die Uhr im März eine Stunde mehr, im Oktober eine Stunde weniger.";
    // Case 0 marks 29 March and 25 October 2009. Case 2, the polar north, marks "00:00¹" and,
    // without summer time, no switch days. Case 8, October without summer time, has no marks and
    // no legend lines at all.
    const Case cases[] = {
        {0, {"29³", "25³"}, {switchDay}, {noDarkness, limit, "28³", "26³"}},
        {1, {"25³", "28³", "06:30²", "21:00²"}, {switchDay, limit}, {noDarkness}},
        {2, {"00:00¹"}, {noDarkness}, {switchDay, "28³", "31³"}},
        {7, {"2009-03-29³", "06:00²"}, {switchDay, limit}, {"2009-03-28³"}},
        {8, {}, {}, {switchDay, noDarkness, limit, "2009-10-25³"}},
    };
    for (const Case& c : cases) {
        const SheetLayout layout = LayOutSheet(InputOf(kCases[c.index]));
        const SheetPage& table = layout.pages.back();
        // A space is put after each text, so has() also finds a mark that ends a longer text. For
        // example, "29³" is found as the end of a cell.
        std::string joined;
        std::vector<std::string> texts;
        for (const SceneText& t : TextsOf(table))
            texts.push_back(t.text);
        for (const std::string& t : texts)
            joined += t + ' ';
        auto has = [&](const std::string& text) {
            return std::find(texts.begin(), texts.end(), text) != texts.end() || joined.find(text + ' ') != std::string::npos;
        };
        const std::string name = kCases[c.index].name;
        EXPECT_NE(joined.find("Alle Zeiten in Ortszeit: UTC+1"), std::string::npos) << name;
        for (const std::string& text : c.marked)
            EXPECT_TRUE(has(text)) << name << ": " << text;
        for (const std::string& legend : c.legends) {
            // Wrapped into lines: compare without the line breaks.
            std::string flat;
            for (const std::string& t : texts)
                flat += t + ' ';
            // Only the legend's start is sought, so the check holds wherever the wrapping breaks
            // after it.
            EXPECT_NE(flat.find(legend.substr(0, 20)), std::string::npos) << name << ": " << legend;
        }
        for (const std::string& text : c.absent)
            EXPECT_EQ(joined.find(text.substr(0, 20)), std::string::npos) << name << ": " << text;
    }
}

// A printer is painted the same pages as a PDF file: the same page count and
// size and the same text, as pdftotext reads them.
TEST(Sheet, PrinterGetsTheSamePagesAsThePdfFile)
{
    const ScratchFolder folder("crepulo-sheet-printer");
    const fs::path& dir = folder.path;
    const SheetInput input = InputOf(kCases[1]);
    WriteFileBytes(dir / "writer.pdf", SheetPdfBytes(input));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / "printer.pdf").string()));
        ASSERT_TRUE(PaintSheet(printer, input));
    }
    // pdftotext -layout keeps positions as spacing, so equal output means the same texts on the
    // same lines.
    const ChildRun writerText = RunChild("/usr/bin/pdftotext", {"-layout", (dir / "writer.pdf").string(), "-"});
    const ChildRun printerText = RunChild("/usr/bin/pdftotext", {"-layout", (dir / "printer.pdf").string(), "-"});
    const ChildRun printerInfo = RunChild("/usr/bin/pdfinfo", {(dir / "printer.pdf").string()});
    ASSERT_EQ(writerText.exitCode, 0) << writerText.output;
    ASSERT_EQ(printerText.exitCode, 0) << printerText.output;
    EXPECT_EQ(printerText.output, writerText.output);
    // pdfinfo pads its field names, so the page count is matched with the spaces it prints.
    EXPECT_NE(printerInfo.output.find("Pages:           2"), std::string::npos) << printerInfo.output;
    EXPECT_NE(printerInfo.output.find("(A4)"), std::string::npos) << printerInfo.output;
}

// The fingerprint of an empty table is that of the heading line alone,
// worked out once with sha256sum.
TEST(Sheet, FingerprintOfTheHeadingOnlyFile)
{
    // An empty row list leaves only the heading line in the exported file.
    EXPECT_EQ(TableFingerprint({}), QStringLiteral("05bd282156152f34"));
}

} // namespace
