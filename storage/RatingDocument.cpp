// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingDocument.h"

#include "BoundedFile.h"
#include "FileDescriptor.h"
#include "FileReplacement.h"
#include "FolderLock.h"
#include "PlatformError.h"
#include "RatingFilePath.h"
#include "RatingText.h"
#include "SaveMoments.h"
#include "StorageErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// A file that changes under every attempt (a program appending without
// pause) makes the save fail rather than take a line away.
constexpr int MaxAttempts = 50;

// Enough of the file's end to tell an edit that kept its size and time.
constexpr std::size_t TailBytes = 64;

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// How the rating file stands since an attempt read it.
enum class SinceRead {
    Same,     // not touched
    Appended, // only grown at its end, as ">>" grows it
    Changed,  // anything else: replaced, removed, rewritten, cut
};

// The rating file as one attempt read it, kept open to tell afterwards
// whether it is still the same: the same file at the path, with the same
// size, times and last bytes.
class ReadRatingFile {
  public:
    ReadRatingFile(const std::string& path, const std::string& shownName,
                   const RatingLimits& limits)
        : path_(path) {
        try {
            file_.emplace(path, limits.bytes, shownName);
        } catch (const FileReadRefused& refused) {
            if (refused.why() == ReadRefusal::Missing)
                return; // nothing there yet: an empty document
            throw;
        }
        bytes = file_->readToEnd();
        // What the bytes read are, even if the file grew during the read.
        if (::fstat(file_->fd(), &info_) != 0)
            throw PlatformError(errors::FailedToLoadStream);
        size_ = bytes.size();
        tail_ = bytes.substr(bytes.size() - std::min(TailBytes, bytes.size()));
    }

    std::string bytes; // as read

    SinceRead sinceRead() const {
        struct stat now {};
        if (fd() < 0)
            return ::lstat(path_.c_str(), &now) != 0 && errno == ENOENT ? SinceRead::Same
                                                                        : SinceRead::Changed;
        if (::lstat(path_.c_str(), &now) != 0 || now.st_ino != info_.st_ino ||
            now.st_dev != info_.st_dev)
            return SinceRead::Changed; // replaced or removed
        if (::fstat(fd(), &now) != 0 || now.st_size < static_cast<off_t>(size_) || !endsAsRead())
            return SinceRead::Changed;
        if (now.st_size == info_.st_size && sameTime(now.st_mtim, info_.st_mtim) &&
            sameTime(now.st_ctim, info_.st_ctim))
            return static_cast<std::size_t>(now.st_size) == size_ ? SinceRead::Same
                                                                  : SinceRead::Changed;
        // Same or larger, and the bytes where it ended are still those read:
        // grown at its end, if anything (a rewrite in the middle that keeps
        // the end and the size is beyond what a writer does to this file).
        return now.st_size > static_cast<off_t>(size_) ? SinceRead::Appended : SinceRead::Changed;
    }

    // The bytes appended since the file was read (or last taken), and from
    // now on the file counts as read up to their end.
    std::string takeAppended(long long limit) {
        if (fd() < 0 || ::fstat(fd(), &info_) != 0 || info_.st_size > limit)
            throw PlatformError(errors::FailedToSaveStream);
        std::string appended(static_cast<std::size_t>(info_.st_size) - size_, '\0');
        if (::pread(fd(), appended.data(), appended.size(), static_cast<off_t>(size_)) !=
            static_cast<ssize_t>(appended.size()))
            throw PlatformError(errors::FailedToSaveStream);
        size_ += appended.size();
        tail_ = (tail_ + appended)
                    .substr(tail_.size() + appended.size() -
                            std::min(TailBytes, tail_.size() + appended.size()));
        return appended;
    }

    // Bytes that reached the file after it was last looked at and before it
    // was replaced: written by a program that opened it earlier and is still
    // appending to it, now that another file stands at its name.
    std::string appendedSinceLastLook() const {
        struct stat now {};
        if (fd() < 0 || ::fstat(fd(), &now) != 0 || now.st_size <= static_cast<off_t>(size_))
            return {};
        std::string late(static_cast<std::size_t>(now.st_size) - size_, '\0');
        const ssize_t got = ::pread(fd(), late.data(), late.size(), static_cast<off_t>(size_));
        late.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return late;
    }

  private:
    bool endsAsRead() const {
        char last[TailBytes];
        return ::pread(fd(), last, tail_.size(), static_cast<off_t>(size_ - tail_.size())) ==
                   static_cast<ssize_t>(tail_.size()) &&
               std::equal(tail_.begin(), tail_.end(), last);
    }

    int fd() const { return file_ ? file_->fd() : -1; }

    std::string path_;
    std::optional<BoundedFile> file_;
    struct stat info_ {};
    std::size_t size_ = 0;
    std::string tail_;
};

// Whether the file may be written in place, checked by opening it for
// writing: permission bits alone do not tell, and rename() would happily
// replace a read-only file.
bool existingFileRefusesWriting(const std::string& path) {
    const FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    // Nothing there yet is no refusal: the save creates the file.
    return file.get() < 0 && errno != ENOENT;
}

// Bytes that went into the old file in the instant between the last look at
// it and the rename are added to the new one as they stand, so lines
// appended there survive too; best effort, as the old file would have had it.
void appendLate(const std::string& path, const std::string& late) {
    if (late.empty())
        return;
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() >= 0 &&
        ::write(file.get(), late.data(), late.size()) == static_cast<ssize_t>(late.size()))
        ::fsync(file.get());
}

// Lines appended past the document's end read the same after the new
// document's end, so bytes another program appended during the save are
// added to the new copy as they stand; only a file changed some other way is
// read again. A few rounds of this, then the attempt starts over.
constexpr int MaxAppendRounds = 20;

// One read → append → replace under the folder's lock; false when the file
// changed before it could be replaced, and nothing was written. A lock
// someone keeps past the deadline fails the save, and nothing is written:
// without the lock, games saving at once lose each other's lines, for the
// look at the file before the rename cannot see a rename that comes just
// after it.
bool tryAppend(const std::string& fileName, const std::string& line, const RatingLimits& limits,
               FolderLock::Clock::time_point lockDeadline) {
    const std::string path = resolveRatingFile(fileName);
    const FolderLock lock(folderOf(path), lockDeadline);
    if (lock.heldByAnother())
        throw PlatformError(errors::FailedToSaveStream);
    reachSaveMoment(SaveMoment::LockTaken);
    if (resolveRatingFile(fileName) != path)
        return false; // a link changed while this save waited for its turn

    ReadRatingFile read(path, fileName, limits);
    const AppendedRating appended = appendRatingLine(read.bytes, line, limits);
    if (existingFileRefusesWriting(path))
        throw PlatformError(errors::cannotCreateFile(fileName));
    FileReplacement replacement(path, fileName);
    appended.writeTo([&replacement](std::string_view piece) { replacement.write(piece); });
    std::size_t lines = appended.lines.size();
    for (int round = 0;; ++round) {
        replacement.sync();
        reachSaveMoment(SaveMoment::BeforeReplace);
        const SinceRead since = read.sinceRead();
        if (since == SinceRead::Same) {
            replacement.replace();
            appendLate(path, read.appendedSinceLastLook());
            return true;
        }
        if (since == SinceRead::Changed || round == MaxAppendRounds)
            return false;
        const std::string more = read.takeAppended(limits.bytes);
        // At most one line a line break, and one more.
        lines += static_cast<std::size_t>(std::count(more.begin(), more.end(), '\n')) + 1;
        if (lines > limits.lines)
            return false; // read again, and refused as the file now is
        replacement.write(more);
    }
}

} // namespace

void appendToRatingDocument(const std::string& fileName, const std::string& line,
                            const RatingLimits& limits, std::chrono::milliseconds lockWait) {
    // One wait for the whole save, however many attempts it takes.
    const FolderLock::Clock::time_point lockDeadline = FolderLock::Clock::now() + lockWait;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        if (tryAppend(fileName, line, limits, lockDeadline))
            return;
    }
    throw PlatformError(errors::FailedToSaveStream);
}

} // namespace plimtok
