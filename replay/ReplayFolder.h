// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace plimtok {

class Game;

// Where the replays live: $XDG_STATE_HOME/plimtok/replays, else
// ~/.local/state/plimtok/replays; never the game folder, which may be shared
// or read-only. Empty when neither variable gives an absolute folder.
std::string replayFolderPath();

// The file name of the replay of a line: a hash of its text.
std::string replayFileName(std::string_view line);

// The replay of the save that just wrote `line`: the recording so far.
ReplayFile replayOfSave(const Game& game, const std::string& line);

// Writes the replay into the folder (made if missing) under its line's name,
// atomically: a temporary file, synced, renamed over any old one. Throws
// PlatformError with the reason.
void writeReplay(const std::string& folder, const ReplayFile& replay);

// After a save succeeded: writes its replay, and when that fails says so on
// standard error and nothing else: the line is what the player asked for.
void keepReplayOfSave(const Game& game, const std::string& line);

// Finds the replay of a line: the file named after the line's text, else,
// for a line changed since its save, the replay saved at the same date and
// time. The folder is listed once, at the first look, so a file without a
// replay costs no failing open; the replays saved at each date and time are
// read once, when a line first needs them.
class ReplayFinder {
  public:
    explicit ReplayFinder(std::string folder) : folder_(std::move(folder)) {}

    // The replay file's bytes, or nothing.
    std::optional<std::string> find(std::string_view line);

    // Lists the folder and reads the date and time of every replay now, so
    // that a table of lines can first ask which of them may have one.
    void readEveryReplay();
    // After readEveryReplay: whether any replay was saved at this date and
    // time. A line whose date and time no replay has has no replay at all.
    bool holdsDateTime(std::string_view dateTime) const;
    bool empty() const { return names_.empty(); }

  private:
    void listFolder();
    void readDates();

    std::string folder_;
    bool listed_ = false;
    std::unordered_set<std::string> names_;
    bool datesRead_ = false;
    // Date and time of the saved line -> file path.
    std::map<std::string, std::string, std::less<>> byDateTime_;
};

} // namespace plimtok
