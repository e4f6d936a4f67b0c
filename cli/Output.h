#pragma once
// What crepulo-cli writes besides its files: results and help on standard
// output, messages on standard error.

#include "cli/OptionReader.h"

#include <optional>
#include <string>

// Writes all bytes to standard output; false (after a message on standard
// error) when they could not all be written, e.g. to a full device.
bool WriteToStdout(const std::string& bytes);

// Prints a German message (UTF-8) and a line end to standard error.
void PrintError(const std::string& message);

// After a command has read its arguments: prints its help when it was asked
// for, else the fault found, if any. Returns the exit code when the command
// ends with that, nullopt when it goes on.
std::optional<int> HelpOrFault(const ArgumentsRead& read, std::string (*help)());
