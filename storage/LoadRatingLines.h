// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"

#include <string>
#include <vector>

namespace plimtok {

// The lines of the rating file `fileName`, for showing them: the file the
// save would extend (its links followed as resolveRatingFile allows), read
// as the save reads it. It takes no lock and writes nothing, so a reader
// never makes a save wait, and a save that holds the folder's lock never
// makes a reader wait.
//
// Raises PlatformError: "Cannot open file <name>" when the file is missing,
// cannot be read or is no regular file; "Failed to Load Stream" when the
// read breaks off or the file is past the limits.
std::vector<std::string> loadRatingLines(const std::string& fileName,
                                         const RatingLimits& limits = {});

} // namespace plimtok
