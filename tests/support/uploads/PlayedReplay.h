// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace plimtok::test {

// How long and how a made-up player plays before the one save of a replay.
struct PlayPlan {
    // Each seed plays other keys at other moments: another replay.
    unsigned seed = 1;
    std::uint32_t milliseconds = 5 * 60'000;
    std::uint8_t level = 10;
    double keysPerSecond = 3.0;
    // The name typed into the name dialog (UTF-8).
    std::string name = "Игрок";
    std::string dateText = "15.12.2026 23:00:00";
};

// A replay file's bytes as the game writes them: the rules played by their
// own timers and the plan's keys, a lost game followed at once by the next
// one at the same level, and at the end the save of the line it backs.
std::string playedReplay(const PlayPlan& plan);

} // namespace plimtok::test
