// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plimtok::server {

// How much play a recording asks for, read without playing it: a replay's
// ticks cost the server CPU, and a few bytes can claim millions of them.
// An honest game cannot tick faster than every 10 ms (the fastest level), so
// its ticks are bounded by its own last recorded time, with a margin for
// timer jitter, and by what a day of play holds at that pace.
struct ReplayWork {
    static constexpr std::uint64_t FastestTickMs = 10;
    static constexpr std::uint64_t MostTicksInADay = 24ULL * 60 * 60 * 1000 / FastestTickMs;

    std::uint64_t ticks = 0;
    std::uint64_t lastTimeMs = 0;

    // Why the work is beyond the bound, in a few Russian words; empty when it is not.
    std::string excess() const;
};

// Throws DamagedRecording for records that cannot be read to their end.
ReplayWork measureReplayWork(std::string_view records);

} // namespace plimtok::server
