#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// The lines of a rating file's bytes: the paragraphs of a rich-text document,
// or else the lines of plain text. A document too large to hold in memory
// either way raises "Failed to Load Stream".
std::vector<std::string> ReadRatingLines(std::string_view bytes);

// The rich-text document the rating file is saved as.
std::string WriteRatingLines(const std::vector<std::string>& lines);

} // namespace plimtok
