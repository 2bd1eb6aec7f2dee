// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingFileCheck.h"

#include "BoundedFile.h"
#include "PlatformError.h"
#include "RatingText.h"
#include "ReplayFinder.h"
#include "StorageErrors.h"

#include <new>
#include <ostream>

namespace plimtok {

// Loads the whole rating file into lines first, then checks them in file order through one
// ReplayFinder, so the folder is listed once for all of them. A file that cannot be read or holds
// binary data ends the run before anything reaches `out`.
int verifyRatingFile(const std::string& fileName, const std::string& replayFolder,
                     std::ostream& out, std::ostream& errors) {
    // Read as the results window reads it: the game's limits and link
    // rules, and never a pipe, a device or a picture.
    std::vector<std::string> lines;
    try {
        const RatingLimits limits;
        BoundedFile file(fileName, limits.bytes);
        const std::string bytes = file.readToEnd();
        // Thrown inside the try, so a binary file ends like an unreadable one: a message and
        // VerifyUnreadable.
        if (isBinaryNotRating(bytes))
            throw PlatformError(plimtok::errors::FailedToLoadStream);
        lines = readRatingLines(bytes, limits);
    } catch (const PlatformError& error) {
        errors << fileName << ": " << error.what() << '\n';
        return VerifyUnreadable;
    } catch (const std::bad_alloc&) {
        errors << fileName << ": Out of memory\n";
        return VerifyUnreadable;
    }
    ReplayFinder replays(replayFolder);
    // Only a mismatch changes this, so lines with no replay, another format or other rules still
    // leave 0.
    int exit = VerifyAllMatch;
    for (const std::string& line : lines) {
        const ReplayCheck check = checkLine(replays, line);
        const std::string word = statusWord(check.status);
        out << (word.empty() ? "нет записи" : word) << '\t' << line;
        if (check.status == ReplayStatus::Mismatch) {
            out << '\t' << check.reason;
            exit = VerifyMismatch;
        }
        out << '\n';
    }
    return exit;
}

} // namespace plimtok
