// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveRating.h"

namespace plimtok {

void SaveRating(const std::string& fileName, const std::string& line, const RatingLimits& limits,
                std::chrono::milliseconds lockWait) {
    // Reloaded every time, so lines another program wrote meanwhile stay.
    AppendToRatingDocument(fileName, line, limits, lockWait);
}

} // namespace plimtok
