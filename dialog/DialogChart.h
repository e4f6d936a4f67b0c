#pragma once
// What the main dialog's chart shows, from the dialog's state: one mapping for
// every toolkit, which then only supplies where the frame lies and its colour.

#include "chart/ChartScene.h"
#include "dialog/DialogModel.h"

#include <string>

// The layer's rows, selection, period, check boxes and colours, inside `frame`
// filled with `faceColour`.
ChartData ChartDataOf(const MainDialogState& state, Period period, const PixelRect& frame, COLORREF faceColour);

// The chart in words, for a screen reader: the period of the rows and the
// range of the times of each curve shown.
std::string ChartDescription(const MainDialogState& state);
