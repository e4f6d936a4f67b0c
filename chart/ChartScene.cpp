#include "chart/ChartScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kFullScaleMinutes = 1439;  // 23:59 lies on the top edge
constexpr int kJoinLimitPixels = 100;
constexpr int kCurvePenWidth = 2;
constexpr COLORREF kBlack = 0;

// The sheet's month names on a year's date axis.
const char* const kShortMonthNames[12] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                          "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
// How far below the axis the date labels start, and where "Datum" starts when
// it stands below them (a label is 12 pixels high).
constexpr int kDateLabelDrop = 10;
constexpr int kTitleBelowLabels = 23;

// An axis, tick or grid line from (x1, y1) towards (x2, y2) in one black
// pixel, leaving out the end point as the platform's MoveTo/LineTo does. Only
// horizontal and vertical lines are needed; they are filled as one-pixel
// rectangles, which keeps them on whole pixels in every output (an image, the
// dialog at any scale, an SVG file).
void AxisLine(Scene& s, int x1, int y1, int x2, int y2)
{
    if (y1 == y2 && x1 != x2) {
        const int first = x2 > x1 ? x1 : x2 + 1;
        const int last = x2 > x1 ? x2 - 1 : x1;
        s.Fill(PixelRect{first, y1, last + 1, y1 + 1}, kBlack);
    } else if (x1 == x2 && y1 != y2) {
        const int first = y2 > y1 ? y1 : y2 + 1;
        const int last = y2 > y1 ? y2 - 1 : y1;
        s.Fill(PixelRect{x1, first, x1 + 1, last + 1}, kBlack);
    }
}

// A chart label placed around the point (x, y) by its measured extent.
void Label(Scene& s, std::string text, int x, int y, SceneAlign horizontal, SceneAlign vertical)
{
    s.Text(SceneText{PixelRect{x, y, x, y}, std::move(text), ChartLabelFont(), kBlack, horizontal, vertical});
}

// Integer geometry of one chart; every division truncates.
struct Geometry
{
    PixelRect plot;
    int width = 0;   // Wp
    int height = 0;  // Hp

    explicit Geometry(const PixelRect& frame)
        : plot{frame.left + 30, frame.top + 25, frame.right - 9, frame.bottom - 35},
          width(plot.right - plot.left),
          height(plot.bottom - plot.top)
    {
    }

    int HourY(int hour) const { return plot.bottom - (height * hour) / 24 - 1; }

    int TimeY(int hour, int minute) const
    {
        const std::int64_t minutes = std::int64_t(hour) * 60 + minute;
        const std::int64_t y = plot.bottom - (minutes * height) / kFullScaleMinutes;
        // Far-off times stay far off without overflowing the coordinates.
        return int(std::clamp<std::int64_t>(y, -(1 << 24), 1 << 24));
    }

    // x of a fraction num/den of the plot width; a zero denominator gives the middle.
    int Fraction(std::int64_t num, std::int64_t den) const
    {
        if (den == 0)
            return plot.left + width / 2;
        return plot.left + int((std::int64_t(width) * num) / den);
    }

    int RowX(ChartPeriod period, int row, int rowCount) const
    {
        if (period == ChartPeriod::Day)
            return Fraction(row + 1, std::int64_t(rowCount) + 1);
        return Fraction(row, std::int64_t(rowCount) - 1);
    }
};

void Titles(Scene& s, const Geometry& g, bool paperAxis)
{
    Label(s, "Uhr", g.plot.left - 25, g.plot.top, SceneAlign::Start, SceneAlign::End);
    Label(s, "Datum", g.plot.right, g.plot.bottom + (paperAxis ? kTitleBelowLabels : 18), SceneAlign::End,
          SceneAlign::Start);
}

void TimeScale(Scene& s, const Geometry& g, bool grid)
{
    const PixelRect& P = g.plot;
    AxisLine(s, P.left, P.top, P.left, P.bottom);
    for (int hour = 0; hour <= 24; ++hour) {
        const int y = g.HourY(hour);
        AxisLine(s, P.left - 5, y, P.left, y);
        if (hour % 5 != 0)
            continue;
        if (grid)
            AxisLine(s, P.left - 5, y, P.right, y);
        else
            AxisLine(s, P.left - 5, y, P.left - 10, y);
        Label(s, std::to_string(hour), P.left - 10, y, SceneAlign::End, SceneAlign::Centre);
    }
}

void DateMark(Scene& s, const Geometry& g, bool grid, int x, int position, bool numbered = true)
{
    const PixelRect& P = g.plot;
    if (grid)
        AxisLine(s, x, P.bottom + 5, x, P.top);
    else
        AxisLine(s, x, P.bottom, x, P.bottom + 5);
    const int number = position + 1;
    if (!numbered || number % 5 != 0)
        return;
    AxisLine(s, x, P.bottom, x, P.bottom + 10);
    Label(s, std::to_string(number), x, P.bottom + kDateLabelDrop, SceneAlign::Centre, SceneAlign::Start);
}

void DateAxis(Scene& s, const Geometry& g, const ChartData& data)
{
    const PixelRect& P = g.plot;
    AxisLine(s, P.left, P.bottom - 1, P.right, P.bottom - 1);
    const int rowCount = int(data.rows.size());
    switch (data.period) {
    case ChartPeriod::Year:
        for (int j = 0; j <= 12; ++j)
            DateMark(s, g, data.grid, g.Fraction(j, 12), j, !data.paperAxis);
        if (data.paperAxis) {
            for (int m = 0; m < 12; ++m)
                Label(s, kShortMonthNames[m], (g.Fraction(m, 12) + g.Fraction(m + 1, 12)) / 2,
                      P.bottom + kDateLabelDrop, SceneAlign::Centre, SceneAlign::Start);
        }
        break;
    case ChartPeriod::Month:
        for (int j = 0; j < rowCount; ++j)
            DateMark(s, g, data.grid, g.Fraction(j, std::int64_t(rowCount) - 1), j);
        break;
    case ChartPeriod::Day:
        DateMark(s, g, data.grid, g.Fraction(1, 2), 1);
        break;
    }
}

void Curve(Scene& s, const Geometry& g, const ChartData& data, bool morning)
{
    const COLORREF colour = (morning ? data.morningColour : data.eveningColour) & 0xFFFFFF;
    const COLORREF highlight = InvertedColour(colour);
    const int rowCount = int(data.rows.size());
    auto target = data.selectedRows.begin();
    const auto lastTarget = data.selectedRows.end();
    bool hasPrevious = false;
    int px = 0;
    int py = 0;
    for (int row = 0; row < rowCount; ++row) {
        while (target != lastTarget && *target < row)
            ++target;
        const bool selected = target != lastTarget && *target == row;

        const std::optional<ClockTime>& time = morning ? data.rows[row].morning : data.rows[row].evening;
        if (!time) {
            hasPrevious = false;
            continue;
        }
        int hour = time->hour;
        int minute = time->minute;
        if (hour >= 24) {
            hour = 23;
            minute = 59;
        }
        const int x = g.RowX(data.period, row, rowCount);
        const int y = g.TimeY(hour, minute);
        const PixelRect dot{x - 2, y - 3, x + 2, y + 1};
        const int cx = (dot.left + dot.right) / 2;
        const int cy = (dot.top + dot.bottom) / 2;
        // A much higher or lower neighbour stays unconnected.
        if (hasPrevious && py - cy < kJoinLimitPixels && cy - py < kJoinLimitPixels)
            s.Line(ScenePoint{px + 3, py}, ScenePoint{cx - 2, cy}, kCurvePenWidth, PenColour(colour));
        hasPrevious = true;
        px = cx - 1;
        py = cy - 1;
        s.Fill(dot, selected ? highlight : colour);
    }
}

// The y of a dot's centre for a time in hours from 00:00, as TimeY and the dot
// place it for whole minutes; far-off times stay far off.
int TrueHourY(const Geometry& g, double hours)
{
    const double y = g.plot.bottom - std::floor(hours * 60.0 * g.height / kFullScaleMinutes) - 1.0;
    return int(std::clamp(y, -double(1 << 24), double(1 << 24)));
}

// The true twilight of one curve as one-pixel lines in the curve's colour,
// kept inside the band the curves' dot centres can take (00:00..23:59).
void TrueCurve(Scene& s, const Geometry& g, const ChartData& data, bool morning)
{
    const COLORREF colour = (morning ? data.morningColour : data.eveningColour) & 0xFFFFFF;
    const int rowCount = int(std::min(data.rows.size(), data.trueHours.size()));
    const PixelRect& P = g.plot;
    const PixelRect band{P.left, g.TimeY(23, 59) - 1, P.right + 1, P.bottom};

    auto pointOf = [&](int row) -> std::optional<ScenePoint> {
        const std::optional<double>& hours = morning ? data.trueHours[row].morning : data.trueHours[row].evening;
        if (!hours)
            return std::nullopt;
        return ScenePoint{g.RowX(data.period, row, rowCount), TrueHourY(g, *hours)};
    };
    std::vector<ScenePoint> run;
    auto endRun = [&] {
        if (run.size() == 1)  // a point without a neighbour: a short dash
            run = {ScenePoint{run[0].x - 4, run[0].y}, ScenePoint{run[0].x + 4, run[0].y}};
        if (!run.empty())
            s.Polyline(std::move(run), colour, band);
        run.clear();
    };
    for (int row = 0; row < rowCount; ++row) {
        if (const std::optional<ScenePoint> point = pointOf(row))
            run.push_back(*point);
        else
            endRun();
    }
    endRun();
}

} // namespace

SceneFont ChartLabelFont()
{
    return SceneFont{"Helvetica", -10, 400};
}

Scene BuildChartScene(const ChartData& data)
{
    Scene s;
    s.Fill(data.frame, data.faceColour & 0xFFFFFF);
    const Geometry g(data.frame);
    Titles(s, g, data.paperAxis);
    TimeScale(s, g, data.grid);
    DateAxis(s, g, data);
    if (!data.trueHours.empty()) {
        if (data.showMorning)
            TrueCurve(s, g, data, true);
        if (data.showEvening)
            TrueCurve(s, g, data, false);
    }
    if (data.showMorning)
        Curve(s, g, data, true);
    if (data.showEvening)
        Curve(s, g, data, false);
    return s;
}

Scene SwatchScene(const PixelRect& swatch, COLORREF colour)
{
    Scene s;
    s.Fill(swatch, colour & 0xFFFFFF);
    if (swatch.right <= swatch.left || swatch.bottom <= swatch.top)
        return s;
    const COLORREF frame = InvertedColour(colour);
    const PixelRect& r = swatch;
    s.Fill(PixelRect{r.left, r.top, r.right, r.top + 1}, frame);
    s.Fill(PixelRect{r.left, r.bottom - 1, r.right, r.bottom}, frame);
    s.Fill(PixelRect{r.left, r.top, r.left + 1, r.bottom}, frame);
    s.Fill(PixelRect{r.right - 1, r.top, r.right, r.bottom}, frame);
    return s;
}

ChartPeriod ChartPeriodOf(Period period)
{
    switch (period) {
    case Period::Year:
        return ChartPeriod::Year;
    case Period::Month:
        return ChartPeriod::Month;
    case Period::Day:
    case Period::None:
        break;
    }
    return ChartPeriod::Day;
}

std::vector<ChartRowTimes> ChartRowsOf(const std::vector<ScheduleRow>& rows)
{
    std::vector<ChartRowTimes> times;
    times.reserve(rows.size());
    for (const ScheduleRow& row : rows)
        times.push_back(ChartRowTimes{row.morning, row.evening});
    return times;
}
