// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plimtok {

inline constexpr char32_t ReplacementChar = 0xFFFD;
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends the UTF-8 form of a code point; surrogates and values beyond
// U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes the code point starting at text[pos] and moves pos past it. A byte
// that does not start a well-formed sequence yields U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

bool IsValidUtf8(std::string_view text);

// The text with every malformed byte replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace plimtok
