#pragma once
// The twilight chart and the colour swatches painted with QPainter: their
// scenes (ChartScene.h) drawn by the scene painter. The same code paints the
// dialog and the chart images of the command line.

#include "chart/ChartScene.h"

class QPainter;

// Paints the chart for `data` (BuildChartScene) with integer geometry and no
// antialiasing. The painter's state is the same afterwards.
void PaintChart(QPainter& p, const ChartData& data);

// Paints a colour swatch (SwatchScene).
void PaintSwatch(QPainter& p, const PixelRect& swatch, COLORREF colour);

// The fill colour of the chart frame: the button colour of the application's palette.
COLORREF ButtonFaceColour();
