// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace plimtok {

// Windows-1251, the code page of the game's Cyrillic texts, as glibc's iconv
// defines it. Its one undefined byte, 0x98, decodes to U+FFFD.
std::string DecodeCp1251(std::string_view bytes);

} // namespace plimtok
