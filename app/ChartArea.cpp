/*
 * Paints the two colour swatches and then the chart from the dialog state, and puts each swatch's
 * button on its rectangle with its colour given as spoken text.
 */
#include "app/ChartArea.h"

#include "app/DialogWidgets.h"

#include <QPainter>

void PaintChartArea(QPainter& painter, const MainDialogState& state, const ChartData& chart)
{
    PaintSwatch(painter, state.morningSwatch, state.morningColour);
    PaintSwatch(painter, state.eveningSwatch, state.eveningColour);
    PaintChart(painter, chart);
}

QString DescribeColour(COLORREF colour)
{
    // The three arg calls fill %1, %2 and %3 in that order.
    return QStringLiteral("Rot %1, Grün %2, Blau %3").arg(RedOf(colour)).arg(GreenOf(colour)).arg(BlueOf(colour));
}

void PlaceSwatchButton(ColourSwatch& button, const PixelRect& swatch, COLORREF colour)
{
    button.setGeometry(ToQRect(swatch));
    button.setAccessibleDescription(DescribeColour(colour));
}
