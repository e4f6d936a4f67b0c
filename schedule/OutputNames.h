#pragma once
// Which format a table file gets from its name: the ending names a format
// (".csv", ".json", ".ics", ".txt"), and a format asked for must agree with
// it. The command line (--format, --output) and the export dialog (the chosen
// file type, the chosen name) decide by the same rule.

#include "schedule/Formats.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The position in `endings` (each with its dot: ".pdf") of the ending that
// `path` ends in, letters in any case; nullopt for none.
std::optional<std::size_t> EndingIndex(std::string_view path, std::span<const std::string_view> endings);

// The table format whose ending `path` has (TableFormats()); nullopt for any
// other ending or none ("-", "/dev/stdout", "plan.dat").
std::optional<TableFormat> TableFormatOfEnding(std::string_view path);

// The format a table is written in to `path`: the one asked for (the command
// line's --format, the export dialog's file type), else the one the ending
// names, else the text file. nullopt when the ending names another format
// than the one asked for: such a name is refused and nothing is written.
std::optional<TableFormat> TableFormatForOutput(std::optional<TableFormat> asked, std::string_view path);

// The German message for that refusal (UTF-8), naming the file, its ending
// and the format asked for by its command-line name and ending.
std::string EndingContradictsFormatMessage(std::string_view path, TableFormat asked);
// The same for any output: `askedName` "png", `askedEnding` ".png".
std::string EndingContradictsMessage(std::string_view path, std::string_view askedName, std::string_view askedEnding);
