// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plimtok {

// How many board ticks a recording may hold. A game ticks no faster than
// its level's interval (1000 − 10·level ms, never below 10 ms), and the
// window's timer never fires early, so a run of ticks fits between its first
// tick and the record after it. Times cost a few bytes to claim, so a
// recording also holds no more than a day of play at the fastest level.
struct TickBudget {
    static constexpr std::uint32_t FastestIntervalMs = 10;
    // A day of play at the fastest level.
    static constexpr std::uint64_t MostTicks = 24ULL * 60 * 60 * 1000 / FastestIntervalMs;

    // The most ticks of a run from its first tick to the next record
    // `elapsedMs` later, at `intervalMs` a tick. The recorded times are
    // rounded down to the recording's time step, and the timer may bunch two
    // ticks after a late one: a tenth more, two ticks and two time steps
    // more cover both.
    static std::uint64_t mostTicksOfRun(std::uint64_t elapsedMs, std::uint32_t intervalMs);
};

// Why a recording holds more ticks than its own times or a day of play
// allow, read from its records without playing them; empty when it does not
// (or cannot be read, which playing it tells). Costs one read of the
// records, a small part of playing them.
std::string tickBudgetExceeded(std::string_view records);

} // namespace plimtok
