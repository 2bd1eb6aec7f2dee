// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"
#include "ResultTable.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace plimtok {

// The rating file read for showing: the same reader the game's save uses,
// but the file is only opened for reading, and the save's lock on its folder
// is never taken, so showing results never holds up a game that saves.
struct LoadedResults {
    enum class Problem {
        None,
        Missing,            // no file at the path
        Unreadable,         // no permission, or the read broke off
        NotARatingDocument, // a folder, a device, or binary bytes
        OverLimits,         // more bytes or lines than the game reads
    };
    Problem problem = Problem::None;
    std::string readerError;                  // the platform's words, as the game would show them
    std::shared_ptr<const ResultTable> table; // empty unless problem is None

    // One plain sentence on the problem, for the window.
    QString sentence(const QString& fileName, const RatingLimits& limits = {}) const;
};

// The results of a file's first lines, handed over while the rest is read,
// so that a large file shows rows at once.
struct FirstBlock {
    std::size_t lines;
    // Called on the reading thread, once the first `lines` lines are read,
    // and only for a file that has more.
    std::function<void(std::shared_ptr<const ResultTable>)> show;
};

// Hands the first block over (when asked) while reading the file.
LoadedResults loadResultsFile(const std::string& path, const RatingLimits& limits = {},
                              const FirstBlock* firstBlock = nullptr);

} // namespace plimtok
