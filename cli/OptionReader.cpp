/*
 * Splits a command's arguments into option texts against a table of names, checks a format name
 * against a list, and lays out help lines. ReadOptionTexts only records each option's raw text and
 * the first fault; the per-option readers turn those texts into values afterwards. A "--help" or
 * "-h" is noted even when a fault was found as well, and callers look at `help` first.
 */
#include "cli/OptionReader.h"

#include <algorithm>

CliError BadInput(std::string message)
{
    return CliError{kExitBadInput, std::move(message)};
}

namespace {

// The name of "--name" or "--name=value"; the whole argument when it is no long option.
std::string_view NameOf(std::string_view arg)
{
    // A prefix test: "--year=2025" gives "--year", "--year" stays whole because find returns npos,
    // and "-h" or "x.png" comes back unchanged.
    return arg.rfind("--", 0) == 0 ? arg.substr(0, arg.find('=')) : arg;
}

} // namespace

ArgumentsRead ReadOptionTexts(std::string_view command, const std::vector<OptionName>& known,
                              const std::vector<std::string>& args)
{
    auto find = [&](std::string_view name) {
        return std::find_if(known.begin(), known.end(), [&](const OptionName& o) { return o.name == name; });
    };
    // A value may look like anything but "--help" or another of the command's
    // options written with two dashes ("-h" after --output is a file name).
    auto isLongOption = [&](std::string_view arg) {
        // "--help" always stops a value, while another double-dash word does so only when it is a
        // known name: after "--output", an unknown "--foo" is taken as the file name.
        return arg == "--help" || (arg.rfind("--", 0) == 0 && find(NameOf(arg)) != known.end());
    };
    ArgumentsRead read;
    // Only the first message is kept, but the loop goes on, so a later "--help" is still seen.
    auto fault = [&](std::string message) {
        if (!read.error)
            read.error = BadInput(std::move(message));
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-h" counts as help only where an option may stand; as a value it has already been taken
        // at the increment below.
        if (arg == "--help" || arg == "-h") {
            read.help = true;
            continue;
        }
        const std::string_view name = NameOf(arg);
        // True only when '=' is present: "--year=" has an empty text, because the name of 6
        // characters is shorter than the argument of 7.
        const bool inlineValue = name.size() < arg.size();
        const auto option = find(name);
        // A "=value" given to an option without a value is reported as an unknown option, quoting
        // the whole argument.
        if (option == known.end() || (!option->takesValue && inlineValue)) {
            fault("Unbekannte Option " + arg + ". \"crepulo-cli " + std::string(command)
                  + " --help\" zeigt die Optionen.");
            continue;
        }
        std::string text;
        if (inlineValue) {
            text = arg.substr(name.size() + 1);
        } else if (option->takesValue) {
            // The value is missing at the end of the arguments, or when the next word is "--help"
            // or another known long option.
            if (i + 1 == args.size() || isLongOption(args[i + 1])) {
                fault("Der Option " + std::string(name) + " fehlt ihr Wert.");
                continue;
            }
            // Consumes the value so that the next round does not read it as an option.
            text = args[++i];
        }
        // An option without a value may stand twice; a value may be given once.
        if (!read.texts.emplace(std::string(name), std::move(text)).second && option->takesValue)
            fault("Die Option " + std::string(name) + " ist mehrfach angegeben.");
    }
    return read;
}

std::optional<CliError> ReadFormatName(std::string_view optionName, const std::string& text,
                                       std::span<const std::string_view> names, std::size_t& index)
{
    // An exact, case-sensitive match: "CSV" is refused where "csv" is listed.
    const auto found = std::find(names.begin(), names.end(), text);
    if (found != names.end()) {
        index = std::size_t(found - names.begin());
        return std::nullopt;
    }
    std::string list;
    // Joins the names with ", " for the message, e.g. "txt, csv, json, ics".
    for (std::string_view name : names)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return BadInput("Unbekanntes Format \"" + text + "\" für " + std::string(optionName) + " (möglich: " + list + ").");
}

std::string HelpLine(std::string_view name, const char* valueName, std::string_view help, const FieldRange& range)
{
    constexpr std::size_t kHelpColumn = 24;
    std::string line = "  " + std::string(name);
    if (valueName != nullptr)
        line += " " + std::string(valueName);
    // The padding reaches column 24: "  --year JAHR" (13 characters) gets 11 blanks, a line of 24
    // or more gets 2, and the min keeps the unsigned subtraction from wrapping.
    line.append(std::max<std::size_t>(2, kHelpColumn - std::min(line.size(), kHelpColumn)), ' ');
    constexpr std::string_view kRange = "{range}";
    for (std::size_t i = 0; i < help.size(); ++i) {
        // Near the end, substr returns fewer characters, which cannot match, so a cut-off
        // placeholder is copied as it stands.
        if (help.substr(i, kRange.size()) == kRange) {
            line += std::to_string(range.lower) + " bis " + std::to_string(range.upper);
            // Skips the rest of the placeholder; the -1 makes up for the loop's own increment.
            i += kRange.size() - 1;
        } else {
            line += help[i];
            if (help[i] == '\n')
                line.append(kHelpColumn, ' ');
        }
    }
    return line + "\n";
}
