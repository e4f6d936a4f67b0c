#pragma once
// The options of crepulo-cli sheet: the table options, with --output naming
// the PDF file. Reading them needs no Qt: the command refuses bad input and
// shows its help before anything that paints is started.

#include "cli/TableOptions.h"

#include <optional>
#include <string>
#include <vector>

// Reads the table options into `request` (which holds the defaults on entry).
// --output is required and must end in .pdf.
ArgumentsRead ReadSheetArguments(const std::vector<std::string>& args, TableRequest& request);

// The start of the sheet command, the same in crepulo-cli and in its paint
// helper: the defaults, then the arguments and SOURCE_DATE_EPOCH (see
// CreationTimeFromEnvironment); prints the help or the fault.
// Returns the exit code when the command ends with that, nullopt when it goes on.
std::optional<int> StartSheetCommand(const std::vector<std::string>& args, TableRequest& request);
