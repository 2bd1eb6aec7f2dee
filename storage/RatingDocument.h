// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"

#include <chrono>
#include <string>

namespace plimtok {

// The longest a save waits for another save's turn to end: about as long as
// a window may stop answering before it looks broken.
inline constexpr std::chrono::milliseconds SaveLockWait{2000};

// The rating file on disk. Failures raise PlatformError with the platform's
// own texts, naming the file as it was given.

// Loads the file, adds the line after its last one and saves the document
// (see AppendRatingLine for how it is extended).
//
// Loading: a missing file is an empty document (the save creates it); one
// that exists but cannot be read, is not a regular file, or is a symbolic
// link someone else may have planted (see ResolveRatingFile), raises "Cannot
// open file <name>"; a read that breaks off, or a file past the limits,
// raises "Failed to Load Stream".
//
// Saving: the new document is written beside the file, synced and renamed
// over it (see FileReplacement), so a crash, a kill or a full disk leaves the
// old file whole. A file or folder that cannot be written raises "Cannot
// create file <name>", a failed write, or a document past the limits, "Failed
// to Save Stream"; either way the old file is untouched.
//
// Shared: saves from any number of processes take turns (see FolderLock), and
// a file another program changed between the read and the replacement is
// read again and the line added anew, so its lines stay too. The turn is
// waited for at most `lockWait` in all: a lock someone keeps longer fails
// the save with "Failed to Save Stream", and nothing is written.
void AppendToRatingDocument(const std::string& fileName, const std::string& line,
                            const RatingLimits& limits = {},
                            std::chrono::milliseconds lockWait = SaveLockWait);

} // namespace plimtok
