// SPDX-License-Identifier: GPL-3.0-or-later
#include "StateHash.h"

#include "Fnv1a.h"

namespace plimtok {

// Feeds the state's fields into one running hash, each number at a fixed byte width, so the result
// depends on the order and the widths as much as on the values: changing either gives other
// fingerprints for the same state.
std::uint64_t stateHash(const GameState& state) {
    Fnv1a hash;
    hash.add(
        std::string_view(reinterpret_cast<const char*>(state.Board.data()), state.Board.size()));
    // The cast keeps a negative score as its 16-bit pattern: -1 goes in as 0xFFFF.
    hash.addNumber(static_cast<std::uint16_t>(state.Score), 2);
    hash.addNumber(state.Level, 1);
    hash.addNumber(static_cast<std::uint32_t>(state.TimeLeft), 4);
    hash.addNumber(state.StarsLeft, 1);
    hash.addNumber(static_cast<std::uint16_t>(state.PlayerCol), 2);
    hash.addNumber(static_cast<std::uint16_t>(state.PlayerRow), 2);
    hash.addNumber(state.GameOver ? 1 : 0, 1);
    // Each text with its length, so the two cannot trade characters.
    hash.addNumber(state.PlayerName.size(), 4);
    hash.add(state.PlayerName);
    hash.addNumber(state.PassMark.size(), 4);
    hash.add(state.PassMark);
    hash.addNumber(state.random.state(), 8);
    hash.addNumber(state.SpawnValue, 1);
    return hash.value();
}

} // namespace plimtok
