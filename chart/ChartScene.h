#pragma once
// The twilight chart as a scene: frame, axis titles, time scale, date axis,
// grid, the morning and evening curves and the true-twilight lines, computed
// in integer pixels from the table's rows without any toolkit. The colour
// swatches beside the check boxes are scenes too.

#include "chart/ChartTypes.h"
#include "chart/Scene.h"
#include "schedule/Schedule.h"

#include <optional>
#include <string>
#include <vector>

// The period of the date axis and of the curve points.
enum class ChartPeriod
{
    Year,   // one row per day of a year; 13 month marks
    Month,  // one row and one mark per day of a month
    Day,    // one row in the middle
};

// Where the dialog's chart frame (the group box "Grafische Darstellung") lies,
// in client pixels; a chart image has the same size.
inline constexpr PixelRect kDialogChartFrame{11, 11, 490, 339};

// The two times of one table row; a missing time leaves a gap in its curve.
struct ChartRowTimes
{
    std::optional<ClockTime> morning;
    std::optional<ClockTime> evening;
};

// The true twilight of one table row, in hours from the row date's 00:00 (the
// summer hour included, as in the table); below 0 or from 24 on it lies on the
// day before or after. None: the sun does not cross -6 degrees that day.
struct ChartTrueHours
{
    std::optional<double> morning;
    std::optional<double> evening;
};

// Everything the chart shows, read before painting starts.
struct ChartData
{
    PixelRect frame = kDialogChartFrame;        // F: filled, and the chart drawn inside
    COLORREF faceColour = MakeColour(239, 239, 239);  // fill of F (the buttons' face colour)
    ChartPeriod period = ChartPeriod::Year;
    bool grid = false;          // grid lines instead of long ticks
    bool showMorning = true;    // curve 1
    bool showEvening = true;    // curve 2
    COLORREF morningColour = kMorningStartColour;
    COLORREF eveningColour = kEveningStartColour;
    std::vector<ChartRowTimes> rows;  // the table's rows in order
    std::vector<int> selectedRows;    // selected table rows, ascending
    // The true twilight beside the rows, one entry per row; empty: none drawn.
    std::vector<ChartTrueHours> trueHours;
    // The printed sheet's date axis: a year's months named ("Jan" ... "Dez")
    // instead of the numbers 5 and 10, and "Datum" below the date labels
    // instead of beside them. The dialog keeps its own look.
    bool paperAxis = false;
};

// The font of every chart label: "Helvetica", 10 pixels, normal weight.
SceneFont ChartLabelFont();

// The chart for `data` in the pixels of `data.frame`. The plot area is F shrunk
// by 30 left, 25 top, 9 right and 35 bottom; 0:00 lies on its bottom edge and
// 23:59 on its top edge. Axis, tick and grid lines are one-pixel fills (a line
// to a point leaves that point out); labels are texts placed around a point.
// Each curve's rows give 4 x 4 dots (the selected rows' in the inverted colour)
// joined by two-pixel lines, dot and line in row order; a missing time leaves
// a gap, an hour of 24 or more is drawn as 23:59, and neighbours 100 pixels or
// more apart stay unjoined. A single row of
// a year or month table is drawn in the middle. With `paperAxis` a year's
// month names are centred between the month marks, one label height below the
// axis, and "Datum" stands below them. With true hours, each shown
// curve first gets one-pixel lines of the true twilight in its colour through
// the points where a dot of that time would have its centre: a point without a
// neighbour is a short dash, a day without the event leaves a gap, and the
// lines are clipped to the band 00:00..23:59.
Scene BuildChartScene(const ChartData& data);

// A colour swatch: the rectangle filled with `colour`, then framed one pixel
// wide (just inside) in the inverted colour.
Scene SwatchScene(const PixelRect& swatch, COLORREF colour);

// The chart period of a table period (no period draws like a day).
ChartPeriod ChartPeriodOf(Period period);

// The times of computed schedule rows.
std::vector<ChartRowTimes> ChartRowsOf(const std::vector<ScheduleRow>& rows);
