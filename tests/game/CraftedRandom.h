// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameRandom.h"

#include <cstdint>

namespace plimtok::test {

// The multiplier of one draw: 346 * 2^32 + 20021.
inline constexpr std::uint64_t DrawMultiplier = (std::uint64_t{346} << 32) + 20021;

// A random source whose next draw leaves exactly `after` as its state. The
// multiplier is odd, so it has an inverse modulo 2^64 (Newton's iteration
// doubles the number of correct low bits at each step).
inline GameRandom randomReaching(std::uint64_t after) {
    std::uint64_t inverse = DrawMultiplier;
    for (int step = 0; step < 6; ++step)
        inverse *= 2 - DrawMultiplier * inverse;
    return GameRandom((after - 1) * inverse);
}

// A random source whose next draw yields `value` (0 .. 2^31 - 1).
inline GameRandom randomYielding(std::uint32_t value) {
    return randomReaching(std::uint64_t{value} << 32);
}

} // namespace plimtok::test
