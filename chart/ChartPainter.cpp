/*
 * Builds the chart or swatch scene and hands it to DrawScene, so the painter output follows the
 * scene code alone.
 */
#include "chart/ChartPainter.h"

#include "chart/ChartResources.h"
#include "chart/ScenePainter.h"

#include <QGuiApplication>
#include <QPalette>

void PaintChart(QPainter& p, const ChartData& data)
{
    DrawScene(p, BuildChartScene(data));
}

void PaintSwatch(QPainter& p, const PixelRect& swatch, COLORREF colour)
{
    DrawScene(p, SwatchScene(swatch, colour));
}

COLORREF ButtonFaceColour()
{
    // Converted through toRgb, so a palette colour in any other colour spec still yields
    // 0x00BBGGRR.
    return ToColorRef(QGuiApplication::palette().color(QPalette::Button));
}
