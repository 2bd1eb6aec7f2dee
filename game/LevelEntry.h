// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace plimtok {

// Turns the text typed into the level entry into a level: a decimal number
// (optional blanks, optional sign, digits with at most one decimal separator,
// optional exponent), truncated toward zero to 64 bits, of which the low
// 8 bits are kept. A number beyond the 64-bit range gives level 0.
// Anything else throws PlatformError "'<text>' is not a valid floating point value".
std::uint8_t LevelFromText(const std::string& text, char decimalSeparator);

} // namespace plimtok
