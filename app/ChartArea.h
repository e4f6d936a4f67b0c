#pragma once
// What the main dialog paints itself: the two colour swatches and the chart,
// both from the dialog layer's state, and the swatches' buttons for
// assistive technology.

#include "chart/ChartPainter.h"
#include "chart/DrawLabel.h"  // ToQRect
#include "dialog/DialogChart.h"
#include "dialog/DialogModel.h"

#include <QRect>
#include <QString>

class ColourSwatch;
class QPainter;

// The swatches first, on every paint, whatever part was invalidated; then the chart.
void PaintChartArea(QPainter& painter, const MainDialogState& state, const ChartData& chart);

// A colour as a screen reader says it: "Rot 0, Grün 0, Blau 255".
QString DescribeColour(COLORREF colour);

// Puts a swatch's button on its rectangle and describes its colour.
void PlaceSwatchButton(ColourSwatch& button, const PixelRect& swatch, COLORREF colour);
