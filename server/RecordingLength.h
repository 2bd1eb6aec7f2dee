// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace plimtok::server {

// How long a replay's recording is: the games it holds, the board ticks and
// the recorded time up to its save.
struct RecordingLength {
    int games = 0;
    std::uint64_t ticks = 0;
    std::uint32_t milliseconds = 0;
};

// Plays the replay through the rules to count; nothing when it cannot be
// read (the table holds only replays that were, so that is a damaged store).
std::optional<RecordingLength> recordingLength(std::string_view replayBytes);

} // namespace plimtok::server
