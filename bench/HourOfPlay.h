// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayFile.h"

#include <cstdint>
#include <string>

namespace plimtok::bench {

// An hour of play at one level, recorded as the game records it: a tick at
// the level's interval, a redraw every 51 ms, and keys at `keysPerSecond` on
// average at random moments; a finished game is followed at once by the next
// one at the same level (typed in again after a win), and the hour ends with a save.
struct HourOfPlay {
    ReplayFile replay;
    std::uint64_t ticks = 0;
    std::uint64_t keys = 0;
    std::uint64_t games = 0;
    // What the recording held in memory at the end.
    std::size_t recordingBytes = 0;
};

HourOfPlay playAnHour(std::uint8_t level, double keysPerSecond);
// The same for a shorter or longer time, saved under the given date text.
HourOfPlay playFor(std::uint32_t milliseconds, std::uint8_t level, double keysPerSecond,
                   const std::string& dateText = "15.12.2026 23:00:00");

} // namespace plimtok::bench
