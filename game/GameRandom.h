// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace plimtok {

// The rules' random source: a 64-bit linear congruential generator that the
// program seeds the same way at every start, so every run deals the same
// sequence and a game can be replayed exactly.
class GameRandom {
  public:
    // The state after start-up: 1, advanced once by a 32-bit step.
    static constexpr std::uint64_t StartState = 22695478;

    explicit GameRandom(std::uint64_t state = StartState) : state_(state) {}

    // One draw: a value in 0 .. 2^31 - 1.
    std::uint32_t next() {
        state_ = state_ * Multiplier + 1;
        return static_cast<std::uint32_t>(state_ >> 32) & 0x7fffffffu;
    }

    // A value in 0 .. n - 1; n is taken in full.
    std::uint32_t random(std::uint32_t n) { return next() % n; }

    std::uint64_t state() const { return state_; }

  private:
    static constexpr std::uint64_t Multiplier = (std::uint64_t{346} << 32) + 20021;
    std::uint64_t state_;
};

} // namespace plimtok
