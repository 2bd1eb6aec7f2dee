// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingDocument.h"
#include "RatingLimits.h"

#include <chrono>
#include <string>

namespace plimtok {

// Appends one line to the rating file: loads fileName, adds the line after
// its last one and saves the document as rich text. Raises PlatformError as
// AppendToRatingDocument does; on any failure the file keeps what it held.
// Waits for another save's turn at most `lockWait` (see
// AppendToRatingDocument); the game always gives SaveLockWait.
void SaveRating(const std::string& fileName, const std::string& line,
                const RatingLimits& limits = {}, std::chrono::milliseconds lockWait = SaveLockWait);

} // namespace plimtok
