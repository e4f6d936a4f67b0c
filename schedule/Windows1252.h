#pragma once
// Text in the Windows-1252 code page, the character set of the exported files.

#include <string>
#include <string_view>

// UTF-8 text in Windows-1252. Characters that code page lacks become '?', and
// so does every byte of a malformed sequence.
std::string ToWindows1252(std::string_view utf8);
