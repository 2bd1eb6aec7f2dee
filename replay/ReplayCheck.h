// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace plimtok {

enum class ReplayStatus {
    // The replay plays to a save of exactly this line.
    Checked,
    // A replay exists and does not: the line or the replay was changed.
    Mismatch,
    // A replay written in a file format this program does not read.
    OtherFormat,
    // A replay recorded under rules that play differently from these.
    OtherRules,
    // No replay for this line.
    None,
};

struct ReplayCheck {
    ReplayStatus status = ReplayStatus::None;
    // For a mismatch: what did not agree, in a few words.
    std::string reason;
};

// Plays the replay file's content through the rules to its save and compares
// what they hold there with the line. When `stop` is set meanwhile, it
// stops within microseconds with no status (None).
ReplayCheck checkReplay(std::string_view line, std::string_view replayFileBytes,
                        const std::atomic<bool>* stop = nullptr);

struct ReplayFile;

// The same for a replay its reader has decoded already: a caller that read
// the file for its own checks first does not decode it twice.
ReplayCheck checkDecodedReplay(std::string_view line, const ReplayFile& replay,
                               const std::atomic<bool>* stop = nullptr);

class ReplayFinder;

// The status of one rating line: None when the finder has no replay for it.
ReplayCheck checkLine(ReplayFinder& replays, std::string_view line,
                      const std::atomic<bool>* stop = nullptr);

// The word the results show for a status, empty for none.
std::string statusWord(ReplayStatus status);

} // namespace plimtok
