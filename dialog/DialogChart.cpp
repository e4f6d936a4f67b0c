/*
 * Maps the main dialog's state onto what the chart draws and onto a sentence a screen reader can
 * speak; the caller adds only the frame, its face colour and the period.
 */
#include "dialog/DialogChart.h"

#include <algorithm>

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

std::string ChartDescription(const MainDialogState& state)
{
    if (state.rows.empty())
        return "Grafische Darstellung: keine Zeilen.";
    std::vector<RowTexts> texts;
    for (const ScheduleRow& row : state.rows)
        texts.push_back(TextsOf(row));
    // "hh:mm" texts sort as the times do.
    const auto range = [&texts](std::string RowTexts::*column) {
        // The member pointer picks the morning or the evening column, so one lambda serves both
        // curves, and a single pass finds the earliest and the latest text.
        const auto [first, last] = std::minmax_element(
            texts.begin(), texts.end(), [column](const RowTexts& a, const RowTexts& b) { return a.*column < b.*column; });
        return (*first).*column + " bis " + (*last).*column + " Uhr";
    };
    // The period runs from the first row's date to the last row's, in the order the rows stand in
    // the state.
    std::string text = "Grafische Darstellung von " + texts.front().date + " bis " + texts.back().date;
    if (state.morning)
        text += "; Morgendämmerung " + range(&RowTexts::morning);
    if (state.evening)
        text += "; Abenddämmerung " + range(&RowTexts::evening);
    return text + ". Die Zeiten jedes Tages stehen in der Tabellarischen Darstellung.";
}
