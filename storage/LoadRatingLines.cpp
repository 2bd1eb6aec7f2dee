// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadRatingLines.h"

#include "BoundedFile.h"
#include "RatingText.h"

namespace plimtok {

// Reads the whole file through BoundedFile, capped at limits.bytes, then lets readRatingLines
// split it within the same limits.
std::vector<std::string> loadRatingLines(const std::string& fileName, const RatingLimits& limits) {
    BoundedFile file(fileName, limits.bytes);
    return readRatingLines(file.readToEnd(), limits);
}

} // namespace plimtok
