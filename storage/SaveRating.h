#pragma once

#include "RatingLimits.h"

#include <string>

namespace plimtok {

// Appends one line to the rating file: loads fileName, adds the line after
// its last one and saves the document as rich text. Raises PlatformError as
// appendToRatingDocument does; on any failure the file keeps what it held.
void SaveRating(const std::string& fileName, const std::string& line,
                const RatingLimits& limits = {});

} // namespace plimtok
