/*
 * Defines the --format options of check and compare and reads their arguments. It reuses the table
 * options and then refuses a typed latitude where no true twilight is computed. Format names map
 * to enumerators by position in their name lists.
 */
#include "cli/SkyOptions.h"

namespace {

// Reads a format name into `request.format`, the formats named in the order of `Format`.
template <class Request, auto kNames>
std::optional<CliError> ReadFormat(const Option<Request>& option, const std::string& text, Request& request)
{
    std::size_t index = 0;
    if (std::optional<CliError> error = ReadFormatName(option.name, text, *kNames, index))
        return error;
    // The position becomes the enumerator, so each name list must follow the enum's order: "csv"
    // at index 2 gives CompareFormat::Csv.
    request.format = decltype(request.format)(index);
    return std::nullopt;
}

constexpr std::string_view kCheckFormatNames[] = {"text", "json"};
constexpr std::string_view kCompareFormatNames[] = {"text", "json", "csv"};
// Spans with static storage, so that their addresses can be template arguments of ReadFormat,
// which dereferences them as kNames.
constexpr std::span<const std::string_view> kCheckFormats = kCheckFormatNames;
constexpr std::span<const std::string_view> kCompareFormats = kCompareFormatNames;

const Option<CheckRequest> kCheckOptions[] = {
    {"--format", "FORMAT", "text: deutscher Text (Vorgabe); json", {}, ReadFormat<CheckRequest, &kCheckFormats>},
};

const Option<CompareRequest> kCompareOptions[] = {
    {"--format", "FORMAT", "text: deutscher Text (Vorgabe); json oder csv", {},
     ReadFormat<CompareRequest, &kCompareFormats>},
};

} // namespace

std::span<const Option<CheckRequest>> CheckOptions()
{
    return kCheckOptions;
}

std::span<const Option<CompareRequest>> CompareOptions()
{
    return kCompareOptions;
}

std::optional<CliError> TrueTwilightFault(const TableRequest& request)
{
    // Uses the latitude as typed, with its decimals, not the whole degrees the table is computed
    // with.
    if (std::optional<std::string> refusal = TrueTwilightRefusal(TypedPositionOf(request).latitude))
        return BadInput(std::move(*refusal));
    return std::nullopt;
}

ArgumentsRead ReadCheckArguments(const std::vector<std::string>& args, CheckRequest& request)
{
    ArgumentsRead read = ReadTableCommandArguments("check", CheckOptions(), args, request);
    // The latitude is checked only after all options were read without fault, so it reflects
    // --place and --latitude together.
    if (!read.help && !read.error)
        read.error = TrueTwilightFault(request.table);
    return read;
}

ArgumentsRead ReadCompareArguments(const std::vector<std::string>& args, CompareRequest& request)
{
    ArgumentsRead read = ReadTableCommandArguments("compare", CompareOptions(), args, request);
    if (!read.help && !read.error)
        read.error = TrueTwilightFault(request.table);
    return read;
}

SkyInput SkyInputOfRequest(const TableRequest& request)
{
    const TypedPosition typed = TypedPositionOf(request);
    // Combines the table input with the typed coordinates instead of the whole degrees in
    // request.input.
    return SkyInputOf(request.input, typed.longitude, typed.latitude);
}
