// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayFile.h"

#include <string>

namespace plimtok {

class Game;

// The replay of the save that just wrote `line`: the recording so far.
ReplayFile replayOfSave(const Game& game, const std::string& line);

// Writes the replay into the folder (made if missing) under its line's name,
// atomically: a temporary file, synced, renamed over any old one. Throws
// PlatformError with the reason.
void writeReplay(const std::string& folder, const ReplayFile& replay);

// After a save succeeded: writes its replay, and when that fails says so on
// standard error and nothing else: the line is what the player asked for.
void keepReplayOfSave(const Game& game, const std::string& line);

} // namespace plimtok
