#include "chart/LinePixels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

struct Point
{
    double x = 0;
    double y = 0;
};

// Positions along a row in 16.16 fixed point; rounding down to a pixel
// column is a shift, toward minus infinity.
using Fixed = std::int64_t;
constexpr double kFixedOne = 65536.0;

Fixed ToFixed(double value)
{
    const double scaled = value * kFixedOne;
    // Edges without height have slopes of 1e20: held to the largest column.
    if (scaled > double(INT_MAX) * kFixedOne)
        return Fixed(INT_MAX) * Fixed(65536);
    if (scaled < double(INT_MIN) * kFixedOne)
        return Fixed(INT_MIN) * Fixed(65536);
    return Fixed(scaled);
}

int Column(Fixed value)
{
    return int(value >> 16);
}

// Two coordinates the same at 1/64 pixel.
bool SameAt64th(double a, double b)
{
    return int((b - a) * 64.0) == 0;
}

double SnapTo64th(double value)
{
    return std::floor(value * 64) * (1 / 64.0);
}

// x / y, with a very large number of the sign of x for a zero y.
double Slope(double x, double y)
{
    if (y == 0)
        return x > 0 ? 1e20 : -1e20;
    return x / y;
}

void AddRun(std::vector<PixelRun>& runs, int y, int first, int last)
{
    if (last >= first)
        runs.push_back(PixelRun{y, first, last + 1});
}

// An upright band from column `left` to `right` (fractional) between the rows
// at `top` and `bottom`: every pixel whose centre lies inside.
void UprightRuns(std::vector<PixelRun>& runs, double left, double right, double top, double bottom)
{
    if (SameAt64th(left, right) || SameAt64th(top, bottom))
        return;
    const int firstRow = int(top + 0.5);
    const int lastRow = bottom < 0.5 ? -1 : int(bottom - 0.5);
    const int firstColumn = int(left + 0.5);
    const int lastColumn = right < 0.5 ? -1 : int(right - 0.5);
    for (int y = firstRow; y <= lastRow; ++y)
        AddRun(runs, y, firstColumn, lastColumn);
}

// The slanted rectangle of a line from a to b (a above b), `across` wide in
// units of |b - a|: its four corners on the 1/64 grid, then row by row the
// columns between its left and its right edges.
void SlantedRuns(std::vector<PixelRun>& runs, Point a, Point b, double across)
{
    const Point half{(b.x - a.x) * 0.5 * across, (b.y - a.y) * 0.5 * across};
    const Point normal{half.y, -half.x};
    Point top, left, right, bottom;
    if (a.x < b.x) {
        top = {a.x + normal.x, a.y + normal.y};
        left = {a.x - normal.x, a.y - normal.y};
        right = {b.x + normal.x, b.y + normal.y};
        bottom = {b.x - normal.x, b.y - normal.y};
    } else {
        top = {a.x - normal.x, a.y - normal.y};
        left = {b.x - normal.x, b.y - normal.y};
        right = {a.x + normal.x, a.y + normal.y};
        bottom = {b.x + normal.x, b.y + normal.y};
    }
    for (Point* corner : {&top, &left, &right, &bottom})
        *corner = Point{SnapTo64th(corner->x), SnapTo64th(corner->y)};

    // Columns per row along the four edges.
    const double upperLeftSlope = Slope(left.x - top.x, left.y - top.y);
    const double lowerLeftSlope = Slope(bottom.x - left.x, bottom.y - left.y);
    const double upperRightSlope = Slope(right.x - top.x, right.y - top.y);
    const double lowerRightSlope = Slope(bottom.x - right.x, bottom.y - right.y);

    // The last row above each corner's centre line, and the first below the top.
    const int firstRow = int(top.y + 0.5);
    const int leftCornerRow = left.y < 0.5 ? -1 : int(left.y - 0.5);
    const int rightCornerRow = right.y < 0.5 ? -1 : int(right.y - 0.5);
    const int lastRow = bottom.y < 0.5 ? -1 : int(bottom.y - 0.5);

    // Where each edge crosses the centre line of its first row, moved by half
    // a pixel so that rounding down gives the first and last covered column.
    Fixed upperLeft = ToFixed(top.x + 0.5 + (firstRow + 0.5 - top.y) * upperLeftSlope);
    Fixed lowerLeft = ToFixed(left.x + 0.5 + (leftCornerRow + 1.5 - left.y) * lowerLeftSlope);
    Fixed upperRight = ToFixed(top.x - 0.5 + (firstRow + 0.5 - top.y) * upperRightSlope);
    Fixed lowerRight = ToFixed(right.x - 0.5 + (rightCornerRow + 1.5 - right.y) * lowerRightSlope);
    const Fixed upperLeftStep = ToFixed(upperLeftSlope);
    const Fixed lowerLeftStep = ToFixed(lowerLeftSlope);
    const Fixed upperRightStep = ToFixed(upperRightSlope);
    const Fixed lowerRightStep = ToFixed(lowerRightSlope);

    // The rows down to `last` between the two given edges, each edge moving
    // on by its step per row.
    int y = firstRow;
    auto rows = [&](int last, Fixed& leftEdge, Fixed& rightEdge, Fixed leftStep, Fixed rightStep) {
        for (; y <= last; ++y) {
            AddRun(runs, y, Column(leftEdge), Column(rightEdge));
            leftEdge += leftStep;
            rightEdge += rightStep;
        }
    };
    // Down to the higher side corner between the two upper edges; then on the
    // side whose corner was passed its lower edge, down to the other corner;
    // then between the two lower edges to the bottom.
    rows(std::min(leftCornerRow, rightCornerRow), upperLeft, upperRight, upperLeftStep, upperRightStep);
    rows(rightCornerRow, lowerLeft, upperRight, lowerLeftStep, upperRightStep);
    rows(leftCornerRow, upperLeft, lowerRight, upperLeftStep, lowerRightStep);
    rows(lastRow, lowerLeft, lowerRight, lowerLeftStep, lowerRightStep);
}

// The line from a to b, `across` wide in units of |b - a|, lengthened at both
// ends by half that width where `squareEnds`.
std::vector<PixelRun> LineRuns(Point a, Point b, double across, bool squareEnds)
{
    std::vector<PixelRun> runs;
    Point from = a;
    Point to = b;
    if (squareEnds) {
        const Point delta{to.x - from.x, to.y - from.y};
        from = {from.x - 0.5 * across * delta.x, from.y - 0.5 * across * delta.y};
        to = {to.x + 0.5 * across * delta.x, to.y + 0.5 * across * delta.y};
    }
    // The width relative to the lengthened line.
    const double before = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    const double after = (from.x - to.x) * (from.x - to.x) + (from.y - to.y) * (from.y - to.y);
    if (after == 0)
        return runs;
    across *= std::sqrt(before / after);

    // A level line is turned into the upright one of the same rectangle.
    if (SameAt64th(from.y, to.y)) {
        const double x = (from.x + to.x) * 0.5;
        const double halfLength = std::abs(to.x - from.x) * 0.5;
        const double y = from.y;
        const double halfWidth = across * halfLength;
        from = {x, y - halfWidth};
        to = {x, y + halfWidth};
        across = 1 / across;
    }
    if (from.y > to.y)
        std::swap(from, to);
    if (SameAt64th(from.x, to.x)) {
        const double halfWidth = 0.5 * across * (to.y - from.y);
        UprightRuns(runs, from.x - halfWidth, from.x + halfWidth, from.y, to.y);
    } else {
        SlantedRuns(runs, from, to, across);
    }
    return runs;
}

} // namespace

std::vector<PixelRun> WideLineRuns(ScenePoint from, ScenePoint to, int width)
{
    const Point a{double(from.x), double(from.y)};
    const Point b{double(to.x), double(to.y)};
    if (from == to)
        return LineRuns(Point{a.x - width * 0.5, a.y}, Point{a.x + width * 0.5, a.y}, 1.0, false);
    return LineRuns(a, b, width / std::hypot(b.x - a.x, b.y - a.y), true);
}
