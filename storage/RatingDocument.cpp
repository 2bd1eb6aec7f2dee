#include "RatingDocument.h"

#include "FileDescriptor.h"
#include "FileReplacement.h"
#include "FolderLock.h"
#include "PlatformError.h"
#include "RatingFilePath.h"
#include "RatingText.h"
#include "StorageErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// A file that changes under every attempt (a program appending without
// pause) makes the save fail rather than take a line away.
constexpr int MaxAttempts = 50;

// Enough of the file's end to tell an edit that kept its size and time.
constexpr std::size_t TailBytes = 64;

// Reads to the end, even if the file grows meanwhile, up to the size limit.
std::string ReadAll(int fd, long long expectedSize, long long limit) {
    const auto most = static_cast<std::size_t>(limit);
    std::string bytes;
    bytes.resize(std::min(static_cast<std::size_t>(expectedSize), most) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, most + 1));
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw PlatformError(errors::FailedToLoadStream);
        }
        filled += static_cast<std::size_t>(got);
        if (filled > most)
            throw PlatformError(errors::FailedToLoadStream);
    }
    bytes.resize(filled);
    return bytes;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The rating file as one attempt read it, kept open to tell afterwards
// whether it is still the same: the same file at the path, with the same
// size, times and last bytes.
class ReadRatingFile {
  public:
    ReadRatingFile(const std::string& path, const std::string& shownName,
                   const RatingLimits& limits)
        : path_(path),
          file_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC)) {
        if (file_.get() < 0) {
            if (errno == ENOENT)
                return; // nothing there yet: an empty document
            throw PlatformError(errors::CannotOpenFile(shownName));
        }
        if (::fstat(file_.get(), &info_) != 0 || !S_ISREG(info_.st_mode))
            throw PlatformError(errors::CannotOpenFile(shownName));
        if (info_.st_size > limits.bytes)
            throw PlatformError(errors::FailedToLoadStream);
        bytes = ReadAll(file_.get(), info_.st_size, limits.bytes);
        // What the bytes read are, even if the file grew during the read.
        if (::fstat(file_.get(), &info_) != 0)
            throw PlatformError(errors::FailedToLoadStream);
    }

    std::string bytes;

    bool unchanged() const {
        struct stat now {};
        if (file_.get() < 0)
            return ::lstat(path_.c_str(), &now) != 0 && errno == ENOENT;
        if (::lstat(path_.c_str(), &now) != 0 || now.st_ino != info_.st_ino ||
            now.st_dev != info_.st_dev)
            return false; // replaced or removed
        if (::fstat(file_.get(), &now) != 0 || now.st_size != info_.st_size ||
            static_cast<std::size_t>(now.st_size) != bytes.size() ||
            !SameTime(now.st_mtim, info_.st_mtim) || !SameTime(now.st_ctim, info_.st_ctim))
            return false;
        const std::size_t tail = std::min(TailBytes, bytes.size());
        char last[TailBytes];
        return ::pread(file_.get(), last, tail, static_cast<off_t>(bytes.size() - tail)) ==
                   static_cast<ssize_t>(tail) &&
               std::equal(last, last + tail, bytes.end() - static_cast<long>(tail));
    }

  private:
    std::string path_;
    FileDescriptor file_;
    struct stat info_ {};
};

// Whether the file may be written in place, checked by opening it for
// writing: permission bits alone do not tell, and rename() would happily
// replace a read-only file.
bool ExistingFileRefusesWriting(const std::string& path) {
    const FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    // Nothing there yet is no refusal: the save creates the file.
    return file.get() < 0 && errno != ENOENT;
}

// One read → append → replace under the folder's lock; false when the file
// changed before it could be replaced, and nothing was written.
bool TryAppend(const std::string& fileName, const std::string& line, const RatingLimits& limits) {
    const std::string path = ResolveRatingFile(fileName);
    const FolderLock lock(FolderOf(path));
    if (ResolveRatingFile(fileName) != path)
        return false; // a link changed while this save waited for its turn

    const ReadRatingFile read(path, fileName, limits);
    const AppendedRating appended = AppendRatingLine(read.bytes, line, limits);
    if (ExistingFileRefusesWriting(path))
        throw PlatformError(errors::CannotCreateFile(fileName));
    FileReplacement replacement(path, fileName);
    appended.writeTo([&replacement](std::string_view piece) { replacement.write(piece); });
    return replacement.commit([&read] { return read.unchanged(); });
}

} // namespace

void AppendToRatingDocument(const std::string& fileName, const std::string& line,
                            const RatingLimits& limits) {
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        if (TryAppend(fileName, line, limits))
            return;
    }
    throw PlatformError(errors::FailedToSaveStream);
}

} // namespace plimtok
