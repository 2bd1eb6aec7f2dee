// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace plimtok {

// More than any line the game writes: a name of 32,767 characters of three
// bytes each in UTF-8, a date as long as a table keeps one, and the rest. A
// longer line is an other line, shown by its first CutLineBytes bytes, so
// that one huge line costs the window no more than a short one.
inline constexpr std::size_t LongestGameLineBytes = std::size_t{256} * 1024;
inline constexpr std::size_t CutLineBytes = 1024;

} // namespace plimtok
