// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameState.h"

#include <cstdint>

namespace plimtok {

// A fingerprint of everything the rules hold: the board, every counter, the
// texts and the random source. Two runs that took the same road agree on it.
std::uint64_t stateHash(const GameState& state);

} // namespace plimtok
