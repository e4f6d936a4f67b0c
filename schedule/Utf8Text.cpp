/*
 * Decodes one UTF-8 sequence at a byte index and encodes one code point as UTF-8. A caller such as
 * ForEachCodePoint steps by the returned length, so a rejected sequence advances one byte and
 * decoding resumes at the next.
 */
#include "schedule/Utf8Text.h"

char32_t DecodeUtf8At(std::string_view text, std::size_t i, std::size_t& length)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    char32_t c = 0;
    std::size_t n = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        c = lead & 0x07;
        minimum = 0x10000;
    }
    // Set before the checks so that every rejected sequence consumes exactly its lead byte. This
    // includes a stray continuation byte or a lead from 0xF8 up, where n stays 0.
    length = 1;
    if (n == 0 || i + n > text.size())
        return kReplacementCharacter;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return kReplacementCharacter;
        // Each continuation byte adds six bits below those already gathered.
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values beyond Unicode are no characters.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacementCharacter;
    length = n;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // Two bytes carry 11 bits: U+00E4 gives 0xC3 0xA4.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
