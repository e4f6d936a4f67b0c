/*
 * Decides which table format a file gets from its name. A path's ending is matched without regard
 * to letter case, either against the extensions of TableFormats() or against a list the caller
 * gives. TableFormatForOutput weighs the format asked for against the one TableFormatOfEnding
 * reads from the path. EndingContradictsFormatMessage looks up the asked format's name and
 * extension and builds the German refusal text through EndingContradictsMessage.
 */
#include "schedule/OutputNames.h"

#include <algorithm>
#include <vector>

namespace {

char Lower(char c)
{
    // Only ASCII letters are folded, so other bytes, including those of UTF-8 sequences, must
    // match exactly.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EndsWith(std::string_view path, std::string_view ending)
{
    // The size check comes first so that path.end() minus the ending's size stays inside the path;
    // for example ".json" matches "plan.JSON" but never "json".
    return path.size() >= ending.size()
           && std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()),
                         [](char a, char b) { return Lower(a) == Lower(b); });
}

const TableFormatInfo& InfoOf(TableFormat format)
{
    for (const TableFormatInfo& info : TableFormats()) {
        if (info.format == format)
            return info;
    }
    // A format with no entry falls back to the first entry of TableFormats().
    return TableFormats().front();
}

} // namespace

std::optional<std::size_t> EndingIndex(std::string_view path, std::span<const std::string_view> endings)
{
    for (std::size_t i = 0; i < endings.size(); ++i) {
        if (EndsWith(path, endings[i]))
            return i;
    }
    return std::nullopt;
}

std::optional<TableFormat> TableFormatOfEnding(std::string_view path)
{
    // The first entry in TableFormats() order whose extension matches wins.
    for (const TableFormatInfo& info : TableFormats()) {
        if (EndsWith(path, info.extension))
            return info.format;
    }
    return std::nullopt;
}

std::optional<TableFormat> TableFormatForOutput(std::optional<TableFormat> asked, std::string_view path)
{
    const std::optional<TableFormat> named = TableFormatOfEnding(path);
    if (!asked)
        return named.value_or(TableFormat::Text);
    // Once a format is asked for, a path with no known ending (such as "-") is accepted; only a
    // different known ending is refused.
    if (named && *named != *asked)
        return std::nullopt;
    return asked;
}

std::string EndingContradictsMessage(std::string_view path, std::string_view askedName, std::string_view askedEnding)
{
    // The ending is taken from the last dot, so a path without any dot names an empty ending in
    // the message.
    const std::size_t dot = path.rfind('.');
    const std::string_view ending = dot == std::string_view::npos ? std::string_view() : path.substr(dot);
    return "Der Dateiname \"" + std::string(path) + "\" endet auf " + std::string(ending)
           + ", gewählt ist aber das Format " + std::string(askedName) + " (" + std::string(askedEnding)
           + "). Es wurde nichts geschrieben.";
}

std::string EndingContradictsFormatMessage(std::string_view path, TableFormat asked)
{
    const TableFormatInfo& wanted = InfoOf(asked);
    return EndingContradictsMessage(path, wanted.name, wanted.extension);
}
