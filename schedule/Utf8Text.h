#pragma once
// UTF-8 read and written code point by code point, for the formats that
// escape text their own way (iCalendar TEXT values). A malformed
// or cut-off sequence reads as U+FFFD for its first byte alone.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at text[i...] and its length in bytes (at least 1).
char32_t DecodeUtf8At(std::string_view text, std::size_t i, std::size_t& length);

// Appends code point c as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Calls `emit` with every code point of `text`, malformed bytes as U+FFFD.
template <class Emit>
void ForEachCodePoint(std::string_view text, Emit emit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        emit(DecodeUtf8At(text, i, length));
        i += length;
    }
}
