#pragma once
// crepulo-cli sheet, the painting part: the year sheet for the table options
// as a PDF file. It runs in the paint helper, the one program of crepulo-cli
// that loads Qt.

#include <string>
#include <vector>

// The command: reads the options (as crepulo-cli has already checked them),
// lays out and paints the sheet and writes the file whole, with German
// messages on standard error. The footer's date of creation is today's local
// date, or the UTC date of SOURCE_DATE_EPOCH when that is set. Exit codes: 0
// written, 1 the file could not be written, 2 bad input (nothing written).
int PaintSheetCommand(const std::vector<std::string>& args);
