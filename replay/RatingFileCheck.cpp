// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingFileCheck.h"

#include "PlatformError.h"
#include "RatingText.h"
#include "ReplayFolder.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace plimtok {

// Reads the rating file whole, splits it with readRatingLines, then checks and prints the lines
// one by one. A failure to open or split the file returns before anything is written to out. The
// exit value starts at VerifyAllMatch and can only change to VerifyMismatch, so one mismatch
// settles it while the remaining lines are still checked and printed.
int verifyRatingFile(const std::string& fileName, const std::string& replayFolder,
                     std::ostream& out, std::ostream& errors) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        errors << "Cannot open file " << fileName << '\n';
        return VerifyUnreadable;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    try {
        lines = readRatingLines(bytes);
    } catch (const PlatformError& error) {
        errors << fileName << ": " << error.what() << '\n';
        return VerifyUnreadable;
    }
    ReplayFinder replays(replayFolder);
    int exit = VerifyAllMatch;
    for (const std::string& line : lines) {
        const ReplayCheck check = checkLine(replays, line);
        const std::string word = statusWord(check.status);
        out << (word.empty() ? "нет записи" : word) << '\t' << line;
        // Other statuses, a missing replay included, leave the exit value as it is.
        if (check.status == ReplayStatus::Mismatch) {
            out << '\t' << check.reason;
            exit = VerifyMismatch;
        }
        out << '\n';
    }
    return exit;
}

} // namespace plimtok
