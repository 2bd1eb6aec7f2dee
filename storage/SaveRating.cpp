#include "SaveRating.h"

#include "RatingDocument.h"

namespace plimtok {

void SaveRating(std::vector<std::string>& lines, const std::string& fileName,
                const std::string& line) {
    // Reloaded every time, so lines another program wrote meanwhile stay.
    lines = AppendToRatingDocument(fileName, line);
}

} // namespace plimtok
