#pragma once

#include <string>
#include <vector>

namespace plimtok {

// The rating file on disk. Failures raise PlatformError with the platform's
// own texts, naming the file as it was given.

// The lines of the file. A missing file is an empty document (the next save
// creates it); one that exists but cannot be read, or is not a regular file,
// raises "Cannot open file <name>"; a read that breaks off, or a file past
// MaxDocumentBytes, raises "Failed to Load Stream".
std::vector<std::string> LoadRatingDocument(const std::string& fileName);

// Replaces the file with the lines as rich text. The new document is written
// beside it, flushed to disk and renamed over it, so a crash, a kill or a full
// disk leaves the old file whole. A file or folder that cannot be written
// raises "Cannot create file <name>", a failed write "Failed to Save Stream";
// either way the old file is untouched.
void SaveRatingDocument(const std::string& fileName, const std::vector<std::string>& lines);

// Larger than a rating file grows in any number of lifetimes, small enough to
// read into memory at once.
inline constexpr long long MaxDocumentBytes = 128LL * 1024 * 1024;

} // namespace plimtok
