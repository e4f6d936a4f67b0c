#include "app/ChartArea.h"

#include "app/DialogWidgets.h"

#include <QPainter>

ChartData ChartDataOf(const MainDialogState& state, Period period, const QRect& frame, COLORREF faceColour)
{
    ChartData data;
    data.frame = PixelRect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    data.faceColour = faceColour;
    data.period = ChartPeriodOf(period);
    data.grid = state.grid;
    data.showMorning = state.morning;
    data.showEvening = state.evening;
    data.morningColour = state.morningColour;
    data.eveningColour = state.eveningColour;
    data.rows = ChartRowsOf(state.rows);
    data.selectedRows = state.selectedRows;
    return data;
}

void PaintChartArea(QPainter& painter, const MainDialogState& state, const ChartData& chart)
{
    PaintSwatch(painter, state.morningSwatch, state.morningColour);
    PaintSwatch(painter, state.eveningSwatch, state.eveningColour);
    PaintChart(painter, chart);
}

QString DescribeColour(COLORREF colour)
{
    return QStringLiteral("Rot %1, Grün %2, Blau %3").arg(RedOf(colour)).arg(GreenOf(colour)).arg(BlueOf(colour));
}

void PlaceSwatchButton(ColourSwatch& button, const PixelRect& swatch, COLORREF colour)
{
    button.setGeometry(ToQRect(swatch));
    button.setAccessibleDescription(DescribeColour(colour));
}
