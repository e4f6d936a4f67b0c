// The chart in the dialog: the colour swatches and their picker, the chart
// painted from the table (selected rows highlighted), and a chart image of
// crepulo-cli against the dialog's own painting for the same inputs.

#include "AppTestSupport.h"

#include "chart/ChartResources.h"

#include <QCheckBox>
#include <QImage>
#include <QPaintEvent>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Swatch rectangles in dialog pixels, each 17 by 17. The morning swatch spans x 645..661 and y
// 216..232, and the evening swatch spans y 130..146. The click cases below probe exactly these
// edges.
const QRect kMorningSwatch(645, 216, 17, 17);
const QRect kEveningSwatch(645, 130, 17, 17);

// What the dialog paints itself, without its controls on top.
QImage OwnPainting(CTwilightDlg& dlg)
{
    // The image is filled white first. render() with DrawWindowBackground but without DrawChildren
    // paints only the dialog itself, so its controls cannot hide chart or swatch pixels.
    QImage image(dlg.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    dlg.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// The x of every pixel of `colour` inside `area`.
std::set<int> ColumnsOf(const QImage& image, const QRect& area, QRgb colour)
{
    // Both bounds are inclusive because QRect's right() and bottom() are the last pixels inside.
    // The set drops repeated columns, so the result tells where along x a colour appears, not how
    // often.
    std::set<int> columns;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == colour)
                columns.insert(x);
        }
    }
    return columns;
}

// Every chart test starts from the shown, active dialog of the fixed start-up date, so that clicks
// and paints reach real widgets.
class ChartDialog : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ShowActive();
    }
};

// ---------------------------------------------------------------------------
// Swatch clicks

struct SwatchClickCase
{
    const char* name;
    QPoint point;
    int picker;  // 0 none, 1 morning, 2 evening
};

// Lets GoogleTest name a case by its name in failure output.
void PrintTo(const SwatchClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class SwatchClick : public ChartDialog, public ::testing::WithParamInterface<SwatchClickCase>
{
};

TEST_P(SwatchClick, OpensThePickerOfTheSwatchUnderThePoint)
{
    const SwatchClickCase& c = GetParam();
    // The click goes where a user's would: to the control under the point, if
    // any, and on to the dialog when that control does not take it.
    prompts.colourAnswer = QColor(255, 0, 0);
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, c.point);

    const COLORREF red = MakeColour(255, 0, 0);
    // Case 0 expects no picker and both start colours. Cases 1 and 2 expect one request, started
    // from that swatch's current colour (blue for morning, green for evening), with red on that
    // side only.
    switch (c.picker) {
    case 0:
        EXPECT_TRUE(prompts.colourRequests.empty());
        EXPECT_EQ(dlg->ReadChartData().morningColour, kMorningStartColour);
        EXPECT_EQ(dlg->ReadChartData().eveningColour, kEveningStartColour);
        break;
    case 1:
        ASSERT_EQ(prompts.colourRequests.size(), 1u);
        EXPECT_EQ(prompts.colourRequests[0], QColor(0, 0, 255));
        EXPECT_EQ(dlg->ReadChartData().morningColour, red);
        EXPECT_EQ(dlg->ReadChartData().eveningColour, kEveningStartColour);
        break;
    case 2:
        ASSERT_EQ(prompts.colourRequests.size(), 1u);
        EXPECT_EQ(prompts.colourRequests[0], QColor(0, 255, 0));
        EXPECT_EQ(dlg->ReadChartData().eveningColour, red);
        EXPECT_EQ(dlg->ReadChartData().morningColour, kMorningStartColour);
        break;
    }
}

// The edges follow from the 17-pixel size: 645 + 16 = 661 is the last column inside and 662 the
// first outside. For the morning swatch, 216 + 16 = 232 is the last row inside and 233 is outside;
// for the evening swatch, 130 + 16 = 146 is inside and 147 is outside.
const SwatchClickCase kSwatchClicks[] = {
    {"MorningTopLeft", {645, 216}, 1},
    {"MorningBottomRightInside", {661, 232}, 1},
    {"MorningRightEdgeOutside", {662, 216}, 0},
    {"MorningBottomEdgeOutside", {645, 233}, 0},
    {"LeftOfMorning", {644, 220}, 0},
    {"AboveMorning", {650, 215}, 0},
    {"Evening", {650, 140}, 2},
    {"EveningBottomRightInside", {661, 146}, 2},
    {"EveningBottomEdgeOutside", {650, 147}, 0},
    {"InsideTheChart", {200, 150}, 0},
    {"BetweenTheSwatches", {650, 180}, 0},
};

INSTANTIATE_TEST_SUITE_P(App, SwatchClick, ::testing::ValuesIn(kSwatchClicks),
                         [](const auto& info) { return std::string(info.param.name); });

// A right click inside the morning swatch must not open the picker.
TEST_F(ChartDialog, OnlyTheLeftButtonPicks)
{
    QTest::mouseClick(dlg.get(), Qt::RightButton, {}, QPoint(650, 220));
    EXPECT_TRUE(prompts.colourRequests.empty());
}

TEST_F(ChartDialog, CancelKeepsTheColourAndRepaintsSwatchAndChart)
{
    QTest::qWait(50);  // the first paint of the window is over
    // The log is installed only after the first paint, so it holds only the repaints that follow
    // the cancelled pick.
    PaintLog log(dlg.get());
    prompts.colourAnswer = std::nullopt;
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(650, 220));
    ASSERT_EQ(prompts.colourRequests.size(), 1u);
    EXPECT_EQ(dlg->ReadChartData().morningColour, kMorningStartColour);
    // Repaints arrive through the event loop, so the test waits up to two seconds for the swatch
    // area. The chart frame must have been repainted with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.painted.contains(kMorningSwatch); }, 2000));
    EXPECT_TRUE(log.painted.contains(dlg->ChartFrame()));
    const QImage image = OwnPainting(*dlg);
    // The swatch keeps blue, and its frame is blue inverted: (0,0,255) becomes yellow (255,255,0).
    EXPECT_EQ(image.pixel(650, 220), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(645, 216), qRgb(255, 255, 0));
}

TEST_F(ChartDialog, PickedColourShowsInSwatchFrameAndCurve)
{
    const QRect frame = dlg->ChartFrame();
    QImage before = OwnPainting(*dlg);
    // Before the pick, the blue morning curve is drawn somewhere in the chart.
    EXPECT_FALSE(ColumnsOf(before, frame, qRgb(0, 0, 255)).empty());

    prompts.colourAnswer = QColor(255, 0, 0);
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(650, 220));
    const QImage after = OwnPainting(*dlg);
    EXPECT_EQ(after.pixel(650, 220), qRgb(255, 0, 0));
    EXPECT_EQ(after.pixel(645, 216), qRgb(0, 255, 255));  // framed in the inverted colour
    EXPECT_EQ(after.pixel(661, 232), qRgb(0, 255, 255));
    EXPECT_EQ(after.pixel(650, 140), qRgb(0, 255, 0));    // the evening swatch stays
    // The evening frame is green (0,255,0) inverted to magenta (255,0,255).
    EXPECT_EQ(after.pixel(645, 130), qRgb(255, 0, 255));
    // No blue is left in the chart: the morning curve is now red and the evening curve is still
    // green.
    EXPECT_TRUE(ColumnsOf(after, frame, qRgb(0, 0, 255)).empty());
    EXPECT_FALSE(ColumnsOf(after, frame, qRgb(255, 0, 0)).empty());
    EXPECT_FALSE(ColumnsOf(after, frame, qRgb(0, 255, 0)).empty());
}

TEST_F(ChartDialog, ChoosingBlackGivesABlackSwatchFramedInWhite)
{
    prompts.colourAnswer = QColor(0, 0, 0);
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(650, 140));
    EXPECT_EQ(dlg->ReadChartData().eveningColour, 0u);
    const QImage image = OwnPainting(*dlg);
    EXPECT_EQ(image.pixel(650, 140), qRgb(0, 0, 0));
    // Black inverts to white, so the frame of a black swatch still shows.
    EXPECT_EQ(image.pixel(645, 130), qRgb(255, 255, 255));
}

// ---------------------------------------------------------------------------
// The chart from the table

TEST_F(ChartDialog, SelectedRowsAreHighlightedOnBothCurves)
{
    ClickButton(Radio(*dlg, "m_radioMonth"));  // June 2009: 30 rows
    ASSERT_EQ(RowCount(), 30);
    const QRect frame = dlg->ChartFrame();
    QImage image = OwnPainting(*dlg);
    // Before any selection, neither highlight colour (yellow or magenta) appears anywhere in the
    // chart.
    EXPECT_TRUE(ColumnsOf(image, frame, qRgb(255, 255, 0)).empty());
    EXPECT_TRUE(ColumnsOf(image, frame, qRgb(255, 0, 255)).empty());

    Table(*dlg)->topLevelItem(4)->setSelected(true);
    Table(*dlg)->topLevelItem(20)->setSelected(true);
    image = OwnPainting(*dlg);
    // Row r lies at x = 41 + (440 * r) / 29 in the plot area from 41 to 481:
    // 101 for row 4 and 344 for row 20; each dot covers x - 2 .. x + 1.
    const std::set<int> expected = {99, 100, 101, 102, 342, 343, 344, 345};
    const std::set<int> yellow = ColumnsOf(image, frame, qRgb(255, 255, 0));
    const std::set<int> magenta = ColumnsOf(image, frame, qRgb(255, 0, 255));
    // std::includes needs sorted ranges, which std::set provides. The highlight pixels may fall
    // only in the two dots' columns, and each dot's left column must be present, so both selected
    // rows are drawn.
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), yellow.begin(), yellow.end()));
    EXPECT_TRUE(yellow.count(99) && yellow.count(342));
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), magenta.begin(), magenta.end()));
    EXPECT_TRUE(magenta.count(99) && magenta.count(342));

    // Clearing the selection removes the highlight on the next paint.
    Table(*dlg)->clearSelection();
    image = OwnPainting(*dlg);
    EXPECT_TRUE(ColumnsOf(image, frame, qRgb(255, 255, 0)).empty());
}

// Day mode leaves the single row of 21 June. Clicking toggles the two boxes, so the grid turns on
// and the evening curve turns off compared with their start-up states.
TEST_F(ChartDialog, ReadsTheControlsAndTheTableTexts)
{
    ClickButton(Radio(*dlg, "m_radioDay"));
    ClickButton(Check(*dlg, "m_checkGrid"));
    ClickButton(Check(*dlg, "m_checkEvening"));
    Table(*dlg)->topLevelItem(0)->setSelected(true);
    const ChartData data = dlg->ReadChartData();
    EXPECT_EQ(data.frame.left, 11);
    EXPECT_EQ(data.frame.top, 11);
    EXPECT_EQ(data.frame.right, 490);
    EXPECT_EQ(data.frame.bottom, 339);
    EXPECT_EQ(data.period, ChartPeriod::Day);
    EXPECT_TRUE(data.grid);
    EXPECT_TRUE(data.showMorning);
    EXPECT_FALSE(data.showEvening);
    ASSERT_EQ(data.rows.size(), 1u);
    EXPECT_EQ(data.rows[0].morning, (ClockTime{4, 34}));  // 21 June 2009 at PLZ=46
    EXPECT_EQ(data.rows[0].evening, (ClockTime{22, 40}));
    // The selection is passed as indexes into data.rows.
    EXPECT_EQ(data.selectedRows, std::vector<int>{0});
}

// ---------------------------------------------------------------------------
// The command line's chart image

struct CliImageCase
{
    const char* name;
    // Brings the dialog into the state that `args` describe to the command line; null keeps the
    // start-up state.
    std::function<void(CTwilightDlg&, FakePrompts&)> setUp;
    QStringList args;
};

void PrintTo(const CliImageCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliImage : public ChartDialog, public ::testing::WithParamInterface<CliImageCase>
{
};

// The command-line program gets the same inputs and writes a PNG. That image must equal the
// dialog's own painting, cut to the chart frame, pixel for pixel.
TEST_P(CliImage, EqualsTheChartThatTheDialogPaints)
{
    const CliImageCase& c = GetParam();
    if (c.setUp)
        c.setUp(*dlg, prompts);
    // QTemporaryDir removes the folder and the image when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.png");
    QProcess cli;
    cli.start(QStringLiteral(CREPULO_CLI_PATH), QStringList{"chart"} + c.args + QStringList{"--output", path});
    // Waits at most 60 seconds. A non-zero exit code shows the program's error output in the
    // failure.
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    // Both images are converted to RGB32 so that their pixel values compare directly.
    const QImage fromCli = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage fromDialog = OwnPainting(*dlg).copy(dlg->ChartFrame());
    ASSERT_EQ(fromCli.size(), fromDialog.size());
    int differing = 0;
    for (int y = 0; y < fromCli.height(); ++y) {
        for (int x = 0; x < fromCli.width(); ++x)
            differing += fromCli.pixel(x, y) != fromDialog.pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

// Does what the fixture's ClickButton does, but from outside the fixture: the case lambdas below
// cannot reach that protected member.
void ClickOn(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Each case pairs clicks in the dialog with the matching flags. The cases are the start-up year
// 2009; June with the grid on, evenings hidden and a red (FF0000) morning swatch; and 21 June with
// summer time switched off.
const CliImageCase kCliImageCases[] = {
    {"StartUpYear", nullptr, {"--year", "2009"}},
    {"MonthWithGridRedMorningsNoEvenings",
     [](CTwilightDlg& d, FakePrompts& p) {
         ClickOn(Radio(d, "m_radioMonth"));
         ClickOn(Check(d, "m_checkGrid"));
         ClickOn(Check(d, "m_checkEvening"));
         p.colourAnswer = QColor(255, 0, 0);
         // A click inside the morning swatch, which the picker answers with red.
         QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(650, 220));
     },
     {"--year", "2009", "--month", "6", "--grid", "--no-evening", "--morning-colour", "FF0000"}},
    {"DayWithoutSummerTime",
     [](CTwilightDlg& d, FakePrompts&) {
         ClickOn(Radio(d, "m_radioDay"));
         ClickOn(Check(d, "m_checkSummerTime"));
     },
     {"--year", "2009", "--month", "6", "--day", "21", "--no-summer-time"}},
};

// Names each instance after its case.
INSTANTIATE_TEST_SUITE_P(App, CliImage, ::testing::ValuesIn(kCliImageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
