#pragma once
// The options of a crepulo-cli command as a table (name, value, help line and
// how its text is read), the one loop that reads the arguments against it, and
// the help lines made from it.

#include "schedule/FieldRules.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Exit codes of crepulo-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;  // the output could not be written
inline constexpr int kExitBadInput = 2;   // refused before anything was written

struct CliError
{
    int exitCode = kExitBadInput;
    std::string message;  // German, UTF-8, without a line end
};

// Bad input: exit code 2 and the message.
CliError BadInput(std::string message);

// One option of a command. `Target` is what the command's options fill in.
template <class Target>
struct Option
{
    const char* name;       // "--year"
    const char* valueName;  // "JAHR" in the help line; nullptr for an option without a value
    const char* help;       // the help text; "{range}" stands for "lower bis upper", '\n' starts a new line
    FieldRange range;       // the values a number may take (where the option takes one)
    // Reads the option's text (empty for an option without a value) into the
    // target; the first error found, if any.
    std::optional<CliError> (*read)(const Option& option, const std::string& text, Target& target);
};

// The name of an option and whether a value follows it.
struct OptionName
{
    std::string_view name;
    bool takesValue;
};

template <class Target>
void AddOptionNames(std::span<const Option<Target>> options, std::vector<OptionName>& names)
{
    for (const Option<Target>& option : options)
        names.push_back({option.name, option.valueName != nullptr});
}

// What the arguments of a command hold.
struct ArgumentsRead
{
    bool help = false;                          // "--help" or "-h" stood as an option
    std::map<std::string, std::string, std::less<>> texts;  // option name -> its text ("" without a value)
    std::optional<CliError> error;              // the first fault found
};

// Reads `args` against the options `known` of `command`: "--name value" or
// "--name=value" for an option with a value, "--name" for one without. The
// argument after "--name" is its value whatever it looks like ("-h", "-30",
// "x.png"), unless it is "--help" or another of the command's options written
// with two dashes: then the value is missing. Refuses an unknown option, a
// value given to an option without one, a missing value and a value given
// twice. "--help" and "-h" in the place of an option ask for the help, which
// takes precedence over any fault.
ArgumentsRead ReadOptionTexts(std::string_view command, const std::vector<OptionName>& known,
                              const std::vector<std::string>& args);

// Reads the texts found for `options`, in the order of the table, into `target`.
template <class Target>
std::optional<CliError> ApplyOptions(std::span<const Option<Target>> options, const ArgumentsRead& read,
                                     Target& target)
{
    for (const Option<Target>& option : options) {
        const auto text = read.texts.find(std::string_view(option.name));
        if (text == read.texts.end())
            continue;
        if (std::optional<CliError> error = option.read(option, text->second, target))
            return error;
    }
    return std::nullopt;
}

// Reads the arguments of a command whose options are all in one table.
template <class Target>
ArgumentsRead ReadCommandArguments(std::string_view command, std::span<const Option<Target>> options,
                                   const std::vector<std::string>& args, Target& target)
{
    std::vector<OptionName> names;
    AddOptionNames(options, names);
    ArgumentsRead read = ReadOptionTexts(command, names, args);
    if (!read.help && !read.error)
        read.error = ApplyOptions(options, read, target);
    return read;
}

// The position of `text` among the format `names` ("txt", "csv", ...), or the
// message "Unbekanntes Format \"xml\" für --format (möglich: txt, csv)." for
// the option `optionName`.
std::optional<CliError> ReadFormatName(std::string_view optionName, const std::string& text,
                                       std::span<const std::string_view> names, std::size_t& index);

// One line of a help text: "  --name VALUE" padded to 24 columns (at least two
// blanks), then the help, "{range}" in it written as "lower bis upper" and its
// continuation lines indented by 24 blanks.
std::string HelpLine(std::string_view name, const char* valueName, std::string_view help,
                     const FieldRange& range = {});

template <class Target>
std::string HelpLines(std::span<const Option<Target>> options)
{
    std::string lines;
    for (const Option<Target>& option : options)
        lines += HelpLine(option.name, option.valueName, option.help, option.range);
    return lines;
}
