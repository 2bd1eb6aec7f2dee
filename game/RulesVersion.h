// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace plimtok {

// Raised whenever a rule plays differently from before (a tick, a move, a
// win, the random source): a replay recorded under other rules would not
// take the same road, and says so instead of failing its check.
inline constexpr std::uint16_t RulesVersion = 1;

} // namespace plimtok
