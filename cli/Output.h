#pragma once
// What crepulo-cli writes besides its files: results and help on standard
// output, messages on standard error.

#include "cli/OptionReader.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Writes all bytes to standard output; false (after a message on standard
// error) when they could not all be written, e.g. to a full device.
bool WriteToStdout(const std::string& bytes);

// Prints a German message (UTF-8) and a line end to standard error.
void PrintError(const std::string& message);

// After a command has read its arguments: prints its help when it was asked
// for, else the fault found, if any. Returns the exit code when the command
// ends with that, nullopt when it goes on.
std::optional<int> HelpOrFault(const ArgumentsRead& read, std::string (*help)());

// Whether an --output value means standard output: "-", as for most Unix tools.
bool IsStandardOutputName(std::string_view path);

// Writes a command's result to standard output (no path, or "-") or, given a
// path, to that file (created or replaced whole, never left half-written; a
// pipe or device written directly). `what` names the result
// in the message of a failed write ("die Tabelle"). Returns the exit code: 0
// written, 1 (after a German message on standard error) not written.
int WriteCommandOutput(const std::optional<std::string>& path, std::string_view bytes, std::string_view what);

// The creation time that files carry (an iCalendar file's DTSTAMP, the year
// sheet's date). SOURCE_DATE_EPOCH, seconds since 1970-01-01 00:00 UTC, fixes
// it for reproducible files, as reproducible builds set it; without it the
// clock is read. A value that is no such number is bad input.
struct CreationTime
{
    std::optional<std::chrono::sys_seconds> fixed;  // from SOURCE_DATE_EPOCH
    std::optional<CliError> error;
};
CreationTime CreationTimeFromEnvironment();
