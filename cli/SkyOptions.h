#pragma once
// The options of crepulo-cli check and compare: the table options and the
// output format. Both look beside the table at the position as typed, with
// the decimals the device drops.

#include "cli/TableOptions.h"
#include "sky/TrueTwilight.h"

#include <span>
#include <string>
#include <vector>

enum class CheckFormat
{
    Text,  // German text, one finding after the other
    Json,
};

struct CheckRequest
{
    TableRequest table;
    CheckFormat format = CheckFormat::Text;
};

enum class CompareFormat
{
    Text,  // German text: a line per day and the summary
    Json,
    Csv,
};

struct CompareRequest
{
    TableRequest table;
    CompareFormat format = CompareFormat::Text;
};

// --format text|json.
std::span<const Option<CheckRequest>> CheckOptions();
// --format text|json|csv.
std::span<const Option<CompareRequest>> CompareOptions();

// Bad input when the true twilight is not computed at the request's typed
// latitude (beyond 89.9 degrees north or south); checked by check, compare and
// chart --true once their arguments are read.
std::optional<CliError> TrueTwilightFault(const TableRequest& request);

// Read the arguments into `request`, which holds the defaults on entry.
ArgumentsRead ReadCheckArguments(const std::vector<std::string>& args, CheckRequest& request);
ArgumentsRead ReadCompareArguments(const std::vector<std::string>& args, CompareRequest& request);

// The table of `request` beside the position as typed (TypedPositionOf).
SkyInput SkyInputOfRequest(const TableRequest& request);
