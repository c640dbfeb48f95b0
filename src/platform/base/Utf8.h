/*
 * Converts between UTF-8 and codepoints one at a time, reading at a moving position or appending
 * to a string.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fog::utf8 {

// Decodes the codepoint at `pos` and moves `pos` past it; a malformed byte reads as U+FFFD.
inline char32_t Next(std::string_view s, std::size_t& pos) {
    // The caller must keep `pos` below the size.
    unsigned char c = static_cast<unsigned char>(s[pos]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    if (len == 1) {
        ++pos;
        return c;
    }
    // The mask keeps the lead byte's payload bits: for length 3, 0x7F >> 3 is 0x0F. E2 82 AC thus
    // goes 0x2, 0x82, 0x20AC.
    char32_t cp = c & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        unsigned char cc = static_cast<unsigned char>(s[pos + i]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the next call can still decode a valid character
            // that starts right after it.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += len;
    return cp;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace fog::utf8
