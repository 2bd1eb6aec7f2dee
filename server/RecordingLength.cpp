// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingLength.h"

#include "ReplayFile.h"
#include "ReplayRun.h"

namespace plimtok::server {

std::optional<RecordingLength> recordingLength(std::string_view replayBytes) {
    ReplayFile replay;
    if (decodeReplay(replayBytes, replay) != ReplayReading::Read)
        return std::nullopt;
    ReplayRun run(replay.records);
    RecordingLength length;
    // The rules start over: each new game or campaign clears the game over
    // the first one starts from.
    bool overBefore = run.state().GameOver;
    while (!run.finished()) {
        run.step();
        const bool over = run.state().GameOver;
        if (overBefore && !over)
            ++length.games;
        overBefore = over;
    }
    length.ticks = run.ticksPlayed();
    length.milliseconds = run.nowMs();
    return length;
}

} // namespace plimtok::server
