// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

namespace plimtok {

// Encodes and decodes UTF-8 one code point at a time. The decoder turns a malformed byte into
// U+FFFD and steps over just that byte, so a loop over it moves on with each call. The validity
// check and the repair both run on that decoder, and the repair hands what it reads to the
// encoder.
void AppendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = ReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must keep pos below text.size(): this byte is read before any length check.
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // C0 and C1 could start nothing but overlong forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return ReplacementChar;
    }
    if (pos + length > text.size()) {
        ++pos;
        return ReplacementChar;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // One byte, not the whole length: in E2 41 42 the letters after the bad lead are still
            // read as A and B.
            ++pos;
            return ReplacementChar;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Catches overlong forms and surrogates: E0 80 80 decodes to 0, below 0x800, and ED A0 80 to
    // D800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return ReplacementChar;
    }
    pos += length;
    return cp;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        if (NextCodePoint(text, pos) == ReplacementChar) {
            // U+FFFD written out properly is fine; a bad byte is not.
            if (pos - start != 3)
                return false;
        }
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    std::string valid;
    // A bad byte grows from one byte to three, so eight spare bytes cover four of them.
    valid.reserve(text.size() + 8);
    for (std::size_t pos = 0; pos < text.size();)
        AppendUtf8(valid, NextCodePoint(text, pos));
    return valid;
}

} // namespace plimtok
