// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace plimtok {

// A replay file as found for a line.
struct FoundReplay {
    std::string bytes;
    // Why the file named for the line could not be read (a pipe, a device,
    // a link someone else planted, more bytes than any replay holds); empty
    // when it was read.
    std::string unreadable;
};

// One replay file's bytes, read as every reader here reads a file (the one
// bounded reader, at most a replay's largest size), or why it was not.
FoundReplay readReplayFile(const std::string& path);

// Finds the replay of a line in a folder: the file named after the line's
// text, else, for a line changed since its save, the replay saved at the
// same date and time. The folder is listed once, at the first look, so a
// file without a replay costs no failing open; the replays saved at each
// date and time are read once, when a line first needs them. Every file is
// read as the rating file is (regular files only, never waited on, links
// only as the rating file's rules allow, at most the largest replay's size),
// so no entry of the folder can stop or end the program reading it.
class ReplayFinder {
  public:
    explicit ReplayFinder(std::string folder) : folder_(std::move(folder)) {}

    // The replay file of the line, or nothing.
    std::optional<FoundReplay> find(std::string_view line);

    // Lists the folder and reads the date and time of every replay now, so
    // that a table of lines can first ask which of them may have one.
    void readEveryReplay();
    // After readEveryReplay: whether any replay was saved at this date and
    // time, or the file named for `line` is there. A line for which neither
    // holds has no replay at all.
    bool mayHold(std::string_view line, std::string_view dateTime) const;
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
    // Replays whose date and time could not be read.
    std::size_t undatedNames_ = 0;
};

} // namespace plimtok
