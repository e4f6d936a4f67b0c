// The chart and the swatches as scenes, checked without any toolkit: which
// primitives come out, where, in which colour and in which order. The pixels
// those primitives give are checked by the painter tests.

#include "ChartRowTexts.h"

#include "chart/ChartScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

void PrintTo(const ScenePolyline& p, std::ostream* os)
{
    for (const ScenePoint& point : p.points)
        *os << "(" << point.x << "," << point.y << ")";
    *os << " colour " << p.colour << " clip " << p.clip.left << "," << p.clip.top << "," << p.clip.right << ","
        << p.clip.bottom;
}

namespace {

// The frame of the painter tests. Its plot area P: left 40, top 45, right 480,
// bottom 313; Wp 440, Hp 268.
constexpr PixelRect kFrame{10, 20, 489, 348};
constexpr int kLeft = 40;
constexpr int kTop = 45;
constexpr int kRight = 480;
constexpr int kBottom = 313;
constexpr COLORREF kFace = MakeColour(200, 210, 220);
constexpr COLORREF kBlue = kMorningStartColour;
constexpr COLORREF kGreen = kEveningStartColour;
// y of the hour ticks 0, 5, 10, 15 and 20.
constexpr int kLabelledHourY[5] = {312, 257, 201, 145, 89};
// y of a dot's rectangle top for 06:00 and 18:00 (Y 246 and 112).
constexpr int kMorningDotTop = 243;
constexpr int kEveningDotTop = 109;

ChartData MakeData(ChartPeriod period, int rows, const char* morning = "06:00", const char* evening = "18:00")
{
    ChartData data;
    data.frame = kFrame;
    data.faceColour = kFace;
    data.period = period;
    data.rows.assign(std::size_t(rows), RowOfTexts(morning, evening));
    return data;
}

template <class T>
std::vector<T> Only(const Scene& scene)
{
    std::vector<T> found;
    for (const ScenePrimitive& item : scene.items) {
        if (const T* p = std::get_if<T>(&item))
            found.push_back(*p);
    }
    return found;
}

// The dots of one colour: 4 x 4 fills.
std::vector<PixelRect> Dots(const Scene& scene, COLORREF colour)
{
    std::vector<PixelRect> dots;
    for (const SceneFill& f : Only<SceneFill>(scene)) {
        if (f.colour == colour && f.rect.Width() == 4 && f.rect.Height() == 4)
            dots.push_back(f.rect);
    }
    return dots;
}

bool HasFill(const Scene& scene, const PixelRect& rect, COLORREF colour = 0)
{
    const std::vector<SceneFill> fills = Only<SceneFill>(scene);
    return std::any_of(fills.begin(), fills.end(), [&](const SceneFill& f) {
        return f.rect.left == rect.left && f.rect.top == rect.top && f.rect.right == rect.right
               && f.rect.bottom == rect.bottom && f.colour == colour;
    });
}

int CountFills(const Scene& scene, auto predicate)
{
    const std::vector<SceneFill> fills = Only<SceneFill>(scene);
    return int(std::count_if(fills.begin(), fills.end(), predicate));
}

struct LayoutCase
{
    const char* name;
    ChartPeriod period;
    int rows;
    bool grid;
    std::vector<std::string> dateNumbers;  // the date axis's labels, left to right
    std::vector<int> dateX;                // x of every date position
    std::vector<int> dotX;                 // x of every row's dot centre
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> Steps(int count, int den)
{
    std::vector<int> xs;
    for (int j = 0; j < count; ++j)
        xs.push_back(kLeft + (440 * j) / den);
    return xs;
}

class ChartSceneLayout : public ::testing::TestWithParam<LayoutCase> {};

// Frame, titles, hour scale, date axis, grid or ticks and the dots, for each
// period and with and without the grid.
TEST_P(ChartSceneLayout, FrameAxesLabelsMarksAndDots)
{
    const LayoutCase& c = GetParam();
    ChartData data = MakeData(c.period, c.rows);
    data.grid = c.grid;
    const Scene scene = BuildChartScene(data);

    ASSERT_FALSE(scene.items.empty());
    const SceneFill* frame = std::get_if<SceneFill>(&scene.items.front());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(HasFill(scene, kFrame, kFace));

    // Axes: one pixel wide, the end point left out.
    EXPECT_TRUE(HasFill(scene, PixelRect{kLeft, kTop, kLeft + 1, kBottom}));
    EXPECT_TRUE(HasFill(scene, PixelRect{kLeft, kBottom - 1, kRight, kBottom}));

    // Texts: the titles, the hours 0..20 by fives, then the date numbers.
    const std::vector<SceneText> texts = Only<SceneText>(scene);
    ASSERT_EQ(texts.size(), 2 + 5 + c.dateNumbers.size());
    auto at = [](int x, int y) { return PixelRect{x, y, x, y}; };
    EXPECT_EQ(texts[0], (SceneText{at(kLeft - 25, kTop), "Uhr", ChartLabelFont(), 0, SceneAlign::Start, SceneAlign::End}));
    EXPECT_EQ(texts[1],
              (SceneText{at(kRight, kBottom + 18), "Datum", ChartLabelFont(), 0, SceneAlign::End, SceneAlign::Start}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(texts[2 + i], (SceneText{at(kLeft - 10, kLabelledHourY[i]), std::to_string(5 * i), ChartLabelFont(), 0,
                                           SceneAlign::End, SceneAlign::Centre}));
    for (std::size_t i = 0; i < c.dateNumbers.size(); ++i) {
        const int position = std::stoi(c.dateNumbers[i]) - 1;
        const int x = c.period == ChartPeriod::Day ? 260 : c.dateX[std::size_t(position)];
        EXPECT_EQ(texts[7 + i], (SceneText{at(x, kBottom + 10), c.dateNumbers[i], ChartLabelFont(), 0,
                                           SceneAlign::Centre, SceneAlign::Start}));
    }

    // Hours 0..20 by fives: a grid line to P.right or a 5-pixel long tick.
    for (int y : kLabelledHourY) {
        EXPECT_EQ(HasFill(scene, PixelRect{kLeft - 5, y, kRight, y + 1}), c.grid) << y;
        EXPECT_EQ(HasFill(scene, PixelRect{kLeft - 9, y, kLeft - 4, y + 1}), !c.grid) << y;
    }
    // Every date position: a grid line from P.bottom + 5 up to P.top, or a tick.
    for (int x : c.dateX) {
        EXPECT_EQ(HasFill(scene, PixelRect{x, kTop + 1, x + 1, kBottom + 6}), c.grid) << x;
        EXPECT_EQ(HasFill(scene, PixelRect{x, kBottom, x + 1, kBottom + 5}), !c.grid) << x;
    }
    const int verticalMarks = CountFills(scene, [](const SceneFill& f) {
        return f.rect.Width() == 1 && f.rect.bottom == (f.rect.top == kTop + 1 ? kBottom + 6 : kBottom + 5);
    });
    EXPECT_EQ(verticalMarks, int(c.dateX.size()));

    // One dot per row and curve, centred on the row's x.
    const std::vector<PixelRect> morning = Dots(scene, kBlue);
    const std::vector<PixelRect> evening = Dots(scene, kGreen);
    ASSERT_EQ(morning.size(), c.dotX.size());
    ASSERT_EQ(evening.size(), c.dotX.size());
    for (std::size_t r = 0; r < c.dotX.size(); ++r) {
        EXPECT_EQ(morning[r].left, c.dotX[r] - 2);
        EXPECT_EQ(morning[r].top, kMorningDotTop);
        EXPECT_EQ(evening[r].left, c.dotX[r] - 2);
        EXPECT_EQ(evening[r].top, kEveningDotTop);
    }
    // Neighbours at the same height are joined: one line fewer than dots per curve.
    const std::size_t joins = c.dotX.empty() ? 0 : 2 * (c.dotX.size() - 1);
    EXPECT_EQ(Only<SceneLine>(scene).size(), joins);
    EXPECT_TRUE(Only<ScenePolyline>(scene).empty());
}

const LayoutCase kLayoutCases[] = {
    {"Year", ChartPeriod::Year, 365, false, {"5", "10"}, Steps(13, 12), Steps(365, 364)},
    {"YearGrid", ChartPeriod::Year, 366, true, {"5", "10"}, Steps(13, 12), Steps(366, 365)},
    {"Month31", ChartPeriod::Month, 31, false, {"5", "10", "15", "20", "25", "30"}, Steps(31, 30), Steps(31, 30)},
    {"Month28Grid", ChartPeriod::Month, 28, true, {"5", "10", "15", "20", "25"}, Steps(28, 27), Steps(28, 27)},
    {"Day", ChartPeriod::Day, 1, false, {}, {260}, {260}},
    {"DayGrid", ChartPeriod::Day, 1, true, {}, {260}, {260}},
    {"EmptyMonth", ChartPeriod::Month, 0, false, {}, {}, {}},
    {"EmptyYear", ChartPeriod::Year, 0, true, {"5", "10"}, Steps(13, 12), {}},
    {"SingleRowYearInTheMiddle", ChartPeriod::Year, 1, false, {"5", "10"}, Steps(13, 12), {260}},
    {"SingleRowMonthInTheMiddle", ChartPeriod::Month, 1, false, {}, {260}, {260}},
};

INSTANTIATE_TEST_SUITE_P(Chart, ChartSceneLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every selected row's dot is in the inverted colour on both curves; the
// others keep the curve colour.
TEST(ChartScene, SelectedRowsAreMarkedOnBothCurves)
{
    for (ChartPeriod period : {ChartPeriod::Year, ChartPeriod::Month, ChartPeriod::Day}) {
        const int rows = period == ChartPeriod::Year ? 365 : period == ChartPeriod::Month ? 31 : 1;
        ChartData data = MakeData(period, rows);
        data.selectedRows = period == ChartPeriod::Day ? std::vector<int>{0} : std::vector<int>{0, 7, 8, rows - 1};
        const Scene scene = BuildChartScene(data);
        const std::size_t selected = data.selectedRows.size();
        EXPECT_EQ(Dots(scene, InvertedColour(kBlue)).size(), selected);   // yellow
        EXPECT_EQ(Dots(scene, InvertedColour(kGreen)).size(), selected);  // magenta
        EXPECT_EQ(Dots(scene, kBlue).size(), std::size_t(rows) - selected);
        EXPECT_EQ(Dots(scene, kGreen).size(), std::size_t(rows) - selected);
    }
}

// Dot, line, dot, line ...: each joining line lies between its two dots in the
// list, so that it covers the dot before it and the dot after it covers it.
TEST(ChartScene, DotsAndJoiningLinesAlternateInRowOrder)
{
    ChartData data = MakeData(ChartPeriod::Day, 0);
    data.rows = RowsOfTexts({{"10:00", ""}, {"10:05", ""}, {"10:10", ""}});
    const Scene scene = BuildChartScene(data);
    std::string kinds;
    for (const ScenePrimitive& item : scene.items) {
        if (const SceneFill* f = std::get_if<SceneFill>(&item); f && f->colour == kBlue)
            kinds += 'd';
        else if (std::holds_alternative<SceneLine>(item))
            kinds += 'l';
    }
    EXPECT_EQ(kinds, "dldld");
    const std::vector<SceneLine> lines = Only<SceneLine>(scene);
    ASSERT_EQ(lines.size(), 2u);
    // Day mode with 3 rows: x 150, 260, 370; 10:00 at Y 202 (centre 201), 10:05 at Y 201 (centre 200):
    // from 3 right of the previous centre, one above it, to 2 left of this centre.
    EXPECT_EQ(lines[0], (SceneLine{{152, 200}, {258, 200}, 2, kBlue}));
}

struct GapCase
{
    const char* name;
    std::vector<RowText> rows;  // as the table shows the times
    int dots;
    int lines;
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class ChartSceneGaps : public ::testing::TestWithParam<GapCase> {};

// A missing time leaves a gap: no dot, and its neighbours stay unjoined.
// Far-apart neighbours stay unjoined too: 98 pixels below or 100 above are
// joined, 99 below or 101 above are not (Hp 268: 1439 minutes).
TEST_P(ChartSceneGaps, UnreadableTimesAndFarNeighboursBreakTheCurve)
{
    ChartData data = MakeData(ChartPeriod::Day, 0);
    data.rows = RowsOfTexts(GetParam().rows);
    data.showEvening = false;
    const Scene scene = BuildChartScene(data);
    EXPECT_EQ(int(Dots(scene, kBlue).size()), GetParam().dots);
    EXPECT_EQ(int(Only<SceneLine>(scene).size()), GetParam().lines);
}

const GapCase kGapCases[] = {
    {"Joined", {{"10:00", ""}, {"10:05", ""}, {"10:10", ""}}, 3, 2},
    {"Unreadable", {{"10:00", ""}, {"--:--", ""}, {"10:10", ""}}, 2, 0},
    {"Empty", {{"10:00", ""}, {"", ""}, {"10:10", ""}}, 2, 0},
    {"GapAtTheStart", {{"x", ""}, {"10:05", ""}, {"10:10", ""}}, 2, 1},
    {"HourOf24IsDrawnAt2359", {{"23:59", ""}, {"24:00", ""}, {"25:10", ""}}, 3, 2},
    // Between dot centres: 12:00 at 178, 03:14 at 276, 03:08 at 277; 03:00 at 279, 11:55 at 179, 12:00 at 178.
    {"98Below", {{"12:00", ""}, {"03:14", ""}}, 2, 1},
    {"99Below", {{"12:00", ""}, {"03:08", ""}}, 2, 0},
    {"100Above", {{"03:00", ""}, {"11:55", ""}}, 2, 1},
    {"101Above", {{"03:00", ""}, {"12:00", ""}}, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(Chart, ChartSceneGaps, ::testing::ValuesIn(kGapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A black curve: black dots, joining lines in 0x000001 as a pen makes them,
// white marks for selected rows; hours of 24 and more lie on the top edge.
TEST(ChartScene, BlackCurveAndTheTopEdge)
{
    ChartData data = MakeData(ChartPeriod::Month, 0);
    data.rows = RowsOfTexts({{"23:59", ""}, {"24:00", ""}, {"25:10", ""}});
    data.morningColour = 0;
    data.showEvening = false;
    data.selectedRows = {1};
    const Scene scene = BuildChartScene(data);
    const std::vector<PixelRect> black = Dots(scene, 0);
    ASSERT_EQ(black.size(), 2u);
    EXPECT_EQ(black[0].top, kTop - 3);
    EXPECT_EQ(black[1].top, kTop - 3);
    EXPECT_EQ(Dots(scene, MakeColour(255, 255, 255)).size(), 1u);
    for (const SceneLine& line : Only<SceneLine>(scene))
        EXPECT_EQ(line.colour, 0x000001u);
}

// The true twilight: a line through each run of days, a dash for a lone day,
// a gap for a day without the event, all clipped to the band 00:00..23:59;
// drawn beneath the curves, the morning first.
TEST(ChartScene, TrueTwilightRunsDashesAndGaps)
{
    ChartData data = MakeData(ChartPeriod::Month, 5);
    data.trueHours = {{6.0, 18.0}, {6.5, std::nullopt}, {std::nullopt, 18.5}, {7.0, 19.0}, {30.0, 19.5}};
    const Scene scene = BuildChartScene(data);
    const std::vector<ScenePolyline> lines = Only<ScenePolyline>(scene);
    ASSERT_EQ(lines.size(), 4u);
    // Month of 5 rows: x 40, 150, 260, 370, 480. 6:00 at centre 245, 6:30 at 240, 7:00 at 234.
    const PixelRect band{kLeft, kTop - 1, kRight + 1, kBottom};
    EXPECT_EQ(lines[0], (ScenePolyline{{{40, 245}, {150, 240}}, kBlue, band}));
    const int hours30 = kBottom - (30 * 60 * 268) / 1439 - 1;
    EXPECT_EQ(lines[1], (ScenePolyline{{{370, 234}, {480, hours30}}, kBlue, band}));
    EXPECT_EQ(lines[2].points, (std::vector<ScenePoint>{{36, 111}, {44, 111}}));  // lone evening: a dash
    EXPECT_EQ(lines[2].colour, kGreen);
    EXPECT_EQ(lines[3].points.size(), 3u);
    // All beneath the dots.
    const auto firstDot = std::find_if(scene.items.begin(), scene.items.end(), [](const ScenePrimitive& item) {
        const SceneFill* f = std::get_if<SceneFill>(&item);
        return f && f->colour == kBlue;
    });
    const auto lastPolyline = std::find_if(scene.items.rbegin(), scene.items.rend(), [](const ScenePrimitive& item) {
        return std::holds_alternative<ScenePolyline>(item);
    });
    EXPECT_LT(lastPolyline.base() - scene.items.begin(), firstDot - scene.items.begin() + 1);

    data.showMorning = false;
    EXPECT_EQ(Only<ScenePolyline>(BuildChartScene(data)).size(), 2u);
    data.trueHours.clear();
    EXPECT_TRUE(Only<ScenePolyline>(BuildChartScene(data)).empty());
}

// With neither curve shown: frame, axes and labels, no dot and no line.
TEST(ChartScene, NoCurvesLeaveTheScales)
{
    ChartData data = MakeData(ChartPeriod::Year, 365);
    data.showMorning = false;
    data.showEvening = false;
    const Scene scene = BuildChartScene(data);
    EXPECT_TRUE(Dots(scene, kBlue).empty());
    EXPECT_TRUE(Dots(scene, kGreen).empty());
    EXPECT_TRUE(Only<SceneLine>(scene).empty());
    EXPECT_EQ(Only<SceneText>(scene).size(), 9u);
}

// A swatch: filled, then framed just inside in the inverted colour.
TEST(ChartScene, SwatchIsFilledThenFramedInTheInvertedColour)
{
    const PixelRect r{645, 216, 662, 233};
    const Scene scene = SwatchScene(r, kBlue);
    const std::vector<SceneFill> fills = Only<SceneFill>(scene);
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(fills[0].colour, kBlue);
    EXPECT_EQ(fills[0].rect.right, 662);
    for (std::size_t i = 1; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i].colour, MakeColour(255, 255, 0));
        EXPECT_TRUE(fills[i].rect.Width() == 1 || fills[i].rect.Height() == 1);
    }
    EXPECT_TRUE(HasFill(scene, PixelRect{661, 216, 662, 233}, MakeColour(255, 255, 0)));
    EXPECT_TRUE(HasFill(scene, PixelRect{645, 232, 662, 233}, MakeColour(255, 255, 0)));
    EXPECT_EQ(Only<SceneFill>(SwatchScene(r, 0))[1].colour, MakeColour(255, 255, 255));
    EXPECT_EQ(SwatchScene(PixelRect{5, 5, 5, 9}, kBlue).items.size(), 1u);  // nothing to frame
}

// A text's extent in its box: edges, and the spare room halved toward zero,
// also for a box that is a single point.
TEST(SceneText, PlacedByItsAlignmentsInItsBox)
{
    struct Case
    {
        PixelRect box;
        SceneAlign horizontal;
        SceneAlign vertical;
        PixelRect placed;  // for a text 21 x 13
    };
    const Case cases[] = {
        {{100, 50, 100, 50}, SceneAlign::Start, SceneAlign::End, {100, 37, 121, 50}},
        {{100, 50, 100, 50}, SceneAlign::End, SceneAlign::Start, {79, 50, 100, 63}},
        {{100, 50, 100, 50}, SceneAlign::End, SceneAlign::Centre, {79, 44, 100, 57}},
        {{100, 50, 100, 50}, SceneAlign::Centre, SceneAlign::Start, {90, 50, 111, 63}},
        {{0, 0, 40, 20}, SceneAlign::Centre, SceneAlign::Centre, {9, 3, 30, 16}},
        {{0, 0, 40, 20}, SceneAlign::End, SceneAlign::End, {19, 7, 40, 20}},
        {{0, 0, 10, 10}, SceneAlign::Centre, SceneAlign::Centre, {-5, -1, 16, 12}},
    };
    for (const Case& c : cases) {
        SceneText text{c.box, "x", ChartLabelFont(), 0, c.horizontal, c.vertical};
        const PixelRect r = PlacedTextRect(text, 21, 13);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.right, c.placed.right);
        EXPECT_EQ(r.bottom, c.placed.bottom);
    }
}

} // namespace

namespace {

// The sheet's axis: a year's months named between their marks (no 5 and 10,
// no long ticks), "Datum" below the date labels; a month keeps its numbers.
TEST(ChartScene, PaperAxisNamesTheMonthsAndPutsDatumBelowTheLabels)
{
    ChartData data = MakeData(ChartPeriod::Year, 365);
    data.paperAxis = true;
    const Scene year = BuildChartScene(data);
    const std::vector<SceneText> texts = Only<SceneText>(year);
    ASSERT_EQ(texts.size(), 2u + 5u + 12u);
    EXPECT_EQ(texts[1].text, "Datum");
    EXPECT_EQ(texts[1].box.top, kBottom + 23);
    const char* const months[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    for (int m = 0; m < 12; ++m) {
        const SceneText& t = texts[std::size_t(7 + m)];
        EXPECT_EQ(t.text, months[m]);
        EXPECT_EQ(t.box.left, (kLeft + (440 * m) / 12 + kLeft + (440 * (m + 1)) / 12) / 2);
        EXPECT_EQ(t.box.top, kBottom + 10);
        EXPECT_EQ(t.horizontal, SceneAlign::Centre);
    }
    // Only the short ticks of the 13 month marks.
    EXPECT_EQ(CountFills(year, [](const SceneFill& f) { return f.rect.Width() == 1 && f.rect.top == kBottom; }), 13);

    data = MakeData(ChartPeriod::Month, 31);
    data.paperAxis = true;
    const std::vector<SceneText> month = Only<SceneText>(BuildChartScene(data));
    ASSERT_EQ(month.size(), 2u + 5u + 6u);
    EXPECT_EQ(month[1].box.top, kBottom + 23);
    EXPECT_EQ(month.back().text, "30");
}

} // namespace
