#pragma once
// The program's JSON documents, written by nlohmann-json: the library escapes
// the strings, writes the numbers and nests the values; an ordered object
// keeps its keys in the order they were set.

#include <nlohmann/json.hpp>

#include <string>

using JsonDocument = nlohmann::ordered_json;

// The document as every output writes it: UTF-8, indented by two blanks, one
// key or array element a line, a malformed UTF-8 byte as U+FFFD, and a line
// feed at the end.
std::string JsonText(const JsonDocument& document);
