/*
 * Converts UTF-8 to Windows-1252 one sequence at a time: the loop decodes a code point and
 * ToCodePage maps it to a byte. ASCII and 0xA0..0xFF keep their value, a character from the
 * 0x80..0x9F table takes its index, and anything else becomes '?'.
 */
#include "schedule/Windows1252.h"

namespace {

// Windows-1252 bytes 0x80..0x9F and the characters they stand for; 0 marks the
// five bytes that code page leaves undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

char ToCodePage(char32_t c)
{
    // These code points equal their byte value, so U+00E4 becomes byte 0xE4. The code points
    // 0x80..0x9F themselves fall through to the search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The table index is the byte minus 0x80.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

std::string ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        }
        bool valid = length > 0 && i + std::size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (next & 0x3F);
        }
        // One '?' is written per rejected byte. The next byte of a broken sequence is a
        // continuation byte, matches no lead pattern and is rejected in turn.
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(ToCodePage(c));
        i += std::size_t(length);
    }
    return out;
}
