#pragma once

#include <string>
#include <vector>

namespace plimtok {

// The rating file on disk. Failures raise PlatformError with the platform's
// own texts, naming the file as it was given.

// Loads the file, adds the line after its last one and saves the document
// (see AppendRatingLine for how it is extended); returns all the lines.
//
// Loading: a missing file is an empty document (the save creates it); one
// that exists but cannot be read, or is not a regular file, raises "Cannot
// open file <name>"; a read that breaks off, or a file past MaxDocumentBytes,
// raises "Failed to Load Stream".
//
// Saving: the new document is written beside the file, flushed to disk and
// renamed over it, so a crash, a kill or a full disk leaves the old file
// whole. A file or folder that cannot be written raises "Cannot create file
// <name>", a failed write "Failed to Save Stream"; either way the old file is
// untouched.
std::vector<std::string> AppendToRatingDocument(const std::string& fileName,
                                                const std::string& line);

// Larger than a rating file grows in any number of lifetimes, small enough to
// read into memory at once.
inline constexpr long long MaxDocumentBytes = 128LL * 1024 * 1024;

} // namespace plimtok
