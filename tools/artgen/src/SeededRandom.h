// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace artgen {

// A tiny xorshift generator. Our own, rather than <random>'s distributions,
// whose results differ between standard libraries: the art must come out the
// same on every machine.
class SeededRandom {
  public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // Uniform in [0, 1).
    double unit() { return double(next() >> 8) / double(1u << 24); }

    double between(double low, double high) { return low + (high - low) * unit(); }

  private:
    std::uint32_t state_;
};

} // namespace artgen
