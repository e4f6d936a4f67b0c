/*
 * Serializes a JSON document to indented UTF-8 text ending in a line feed.
 */
#include "schedule/JsonText.h"

std::string JsonText(const JsonDocument& document)
{
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
