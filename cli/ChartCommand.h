#pragma once
// crepulo-cli chart, the painting part: the dialog's twilight chart for the
// table options, as a PNG or SVG image of the chart frame's size. It runs in the
// paint helper, the one program of crepulo-cli that loads Qt.

#include "cli/ChartOptions.h"

#include <string>
#include <vector>

// The image file's bytes for the request. Needs a QGuiApplication.
std::string RenderChartImage(const ChartRequest& request);

// The command: reads the options (as crepulo-cli has already checked them),
// renders and writes the file (a temporary file beside it, renamed over it),
// with German messages on standard error. Exit codes: 0 written, 1 the file
// could not be written, 2 bad input (nothing written).
int PaintChartCommand(const std::vector<std::string>& args);
