#include "dialog/DialogChart.h"

ChartData ChartDataOf(const MainDialogState& state, Period period, const PixelRect& frame, COLORREF faceColour)
{
    ChartData data;
    data.frame = frame;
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
