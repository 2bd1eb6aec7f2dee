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

// The replay of a save, put in place before its line is saved: whoever sees
// the new line (the results window, --verify, --send) finds its replay, and
// a game ended between the two leaves a replay without a line, never a line
// without its replay. A replay that cannot be written says so on standard
// error and stops nothing: the line is what the player asked for. Unless
// kept (the line was saved), a replay this added is taken away again, as
// it would prove a line that is nowhere.
class ReplayAheadOfSave {
  public:
    ReplayAheadOfSave(const Game& game, const std::string& line);
    ~ReplayAheadOfSave();
    ReplayAheadOfSave(const ReplayAheadOfSave&) = delete;
    ReplayAheadOfSave& operator=(const ReplayAheadOfSave&) = delete;

    void keep() { added_.clear(); }

  private:
    // The file this added, or empty: none was written, or it replaced the
    // replay of the same line saved before, which still proves that line.
    std::string added_;
};

} // namespace plimtok
