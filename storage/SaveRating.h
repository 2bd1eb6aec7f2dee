#pragma once

#include <string>
#include <vector>

namespace plimtok {

// Appends one line to the rating file: loads fileName into `lines`, adds the
// line after the last one and saves the document as rich text. Raises
// PlatformError as AppendToRatingDocument does; on any failure both `lines`
// and the file keep what they held.
void SaveRating(std::vector<std::string>& lines, const std::string& fileName,
                const std::string& line);

} // namespace plimtok
