// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayCheck.h"

#include <iosfwd>
#include <string>

namespace plimtok {

// The exit status of verifyRatingFile: every line checked or without a replay,
// at least one that does not match, or a rating file that cannot be read.
enum VerifyExit : int { VerifyAllMatch = 0, VerifyMismatch = 1, VerifyUnreadable = 2 };

// Checks every line of a rating file against the replays in `replayFolder`
// and prints one status a line, in the file's order: the status word ("нет
// записи" for none), a tab and the line; a mismatch also names what did not
// agree after a second tab. Failures to read the file go to `errors`.
int verifyRatingFile(const std::string& fileName, const std::string& replayFolder,
                     std::ostream& out, std::ostream& errors);

} // namespace plimtok
