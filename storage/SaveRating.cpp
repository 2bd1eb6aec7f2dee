#include "SaveRating.h"

#include "RatingDocument.h"

namespace plimtok {

void SaveRating(const std::string& fileName, const std::string& line, const RatingLimits& limits) {
    // Reloaded every time, so lines another program wrote meanwhile stay.
    appendToRatingDocument(fileName, line, limits);
}

} // namespace plimtok
