// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoundedFile.h"

#include "RatingFilePath.h"
#include "StorageErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plimtok {

namespace {

// Opens a regular file under a size limit and reads it to its end, reporting refusals as
// FileReadRefused with a reason. The constructor checks type and size on the open descriptor, so
// swapping the path afterwards changes nothing. Both readToEnd forms rest on readUpTo, which
// continues from the descriptor's current offset. The size taken at opening merely sets the first
// buffer, since the file may change meanwhile.
int openForReading(const std::string& fileName, const std::string& shownName) {
    std::string path;
    try {
        path = resolveRatingFile(fileName);
    } catch (const PlatformError& error) {
        throw FileReadRefused(ReadRefusal::Unreadable, errors::cannotOpenFile(shownName));
    }
    // With O_NONBLOCK a pipe without a writer opens at once, and the S_ISREG check then refuses
    // it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // ELOOP: the last step is a link resolveRatingFile did not follow.
        const ReadRefusal why = errno == ENOENT                    ? ReadRefusal::Missing
                                : errno == ELOOP || errno == ENXIO ? ReadRefusal::NotARegularFile
                                                                   : ReadRefusal::Unreadable;
        throw FileReadRefused(why, errors::cannotOpenFile(shownName));
    }
    return fd;
}

} // namespace

// shownName_ is declared before file_, so it is already set when openForReading uses it.
BoundedFile::BoundedFile(const std::string& fileName, long long limit, const std::string& shownName)
    : shownName_(shownName.empty() ? fileName : shownName),
      file_(openForReading(fileName, shownName_)), limit_(limit) {
    if (::fstat(file_.get(), &info_) != 0)
        throw FileReadRefused(ReadRefusal::Unreadable, errors::cannotOpenFile(shownName_));
    if (!S_ISREG(info_.st_mode))
        throw FileReadRefused(ReadRefusal::NotARegularFile, errors::cannotOpenFile(shownName_));
    if (info_.st_size > limit_)
        throw FileReadRefused(ReadRefusal::OverLimit, errors::FailedToLoadStream);
}

std::size_t BoundedFile::readToEnd(long long limit, const Grow& grow) {
    const auto most = static_cast<std::size_t>(std::max(limit, 0LL));
    // One byte more than the file held: a read that fills it shows growth
    // and one past the limit shows it is over.
    const off_t at = ::lseek(file_.get(), 0, SEEK_CUR);
    // If the offset is unknown or at the recorded end, reading starts with a one-byte buffer and
    // grows.
    const off_t expected = at >= 0 && info_.st_size > at ? info_.st_size - at : 0;
    std::size_t size = std::min(static_cast<std::size_t>(expected), most) + 1;
    char* data = grow(size);
    std::size_t filled = 0;
    for (;;) {
        if (filled == size) {
            if (size > most)
                throw FileReadRefused(ReadRefusal::OverLimit, errors::FailedToLoadStream);
            // With 3 bytes expected and a limit of 10, the sizes run 4, 8, 11; filling 11 proves
            // the file is over.
            size = std::min(size * 2, most + 1);
            // grow may move the memory, so the old pointer must not be used again.
            data = grow(size);
        }
        const std::size_t got = readUpTo(data + filled, size - filled);
        filled += got;
        // readUpTo falls short only at the end of the file, so no further read is needed.
        if (filled < size)
            return filled;
    }
}

std::size_t BoundedFile::readUpTo(char* into, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(file_.get(), into + filled, size - filled);
        if (got == 0)
            break;
        if (got < 0) {
            // A signal came before any byte was read; the same range is tried again.
            if (errno == EINTR)
                continue;
            throw FileReadRefused(ReadRefusal::Unreadable, errors::FailedToLoadStream);
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::string BoundedFile::readToEnd(long long limit) {
    std::string bytes;
    const std::size_t filled = readToEnd(limit, [&bytes](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    // Cuts off the spare room: a 10-byte file was read into 11.
    bytes.resize(filled);
    return bytes;
}

} // namespace plimtok
