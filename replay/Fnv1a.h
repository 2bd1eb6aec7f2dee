// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace plimtok {

// The 64-bit FNV-1a hash: short, fast and the same on every machine, which
// is all a replay's name and its state fingerprint need (it is no defence
// against someone forging a file; the re-run is).
class Fnv1a {
  public:
    void add(std::string_view bytes) {
        for (const char byte : bytes) {
            value_ ^= static_cast<std::uint8_t>(byte);
            value_ *= Prime;
        }
    }
    void addNumber(std::uint64_t number, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            value_ ^= (number >> (8 * i)) & 0xff;
            value_ *= Prime;
        }
    }
    std::uint64_t value() const { return value_; }

  private:
    static constexpr std::uint64_t Prime = 0x100000001b3ULL;
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

inline std::uint64_t hashOf(std::string_view bytes) {
    Fnv1a hash;
    hash.add(bytes);
    return hash.value();
}

} // namespace plimtok
