// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadRatingLines.h"

#include "FileDescriptor.h"
#include "PlatformError.h"
#include "RatingFilePath.h"
#include "RatingText.h"
#include "ReadWholeFile.h"
#include "StorageErrors.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace plimtok {

// Resolves the name, opens the file and checks it through the open descriptor, so that what is
// checked is also what is read, then hands the bytes to the parser shared with other readers of
// rating text.
std::vector<std::string> loadRatingLines(const std::string& fileName, const RatingLimits& limits) {
    const std::string path = resolveRatingFile(fileName);
    // Not blocking: a pipe in the file's place is refused below, not waited on.
    const FileDescriptor file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw PlatformError(errors::cannotOpenFile(fileName));
    if (info.st_size > limits.bytes)
        throw PlatformError(errors::FailedToLoadStream);
    // The limit goes along as well as the size, since the file may grow after fstat().
    return readRatingLines(readWholeFile(file.get(), info.st_size, limits.bytes), limits);
}

} // namespace plimtok
