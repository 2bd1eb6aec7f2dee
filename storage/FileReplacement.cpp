// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileReplacement.h"

#include "PlatformError.h"
#include "RatingFilePath.h"
#include "StorageErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// "<name>.XXXXXX": beside the file, so the rename stays on one file system.
std::string TemporaryName(const std::string& path) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    // The bounds are inclusive and sizeof counts the closing zero byte: 62 letters make 63, so the
    // highest index picked is 61, the '9'.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += Letters[pick(random)];
    return name;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems refuse; the file itself is synced already
    ::close(fd);
}

} // namespace

FileReplacement::FileReplacement(const std::string& path, const std::string& shownName)
    : path_(path), shownName_(shownName) {
    // O_EXCL makes a name already taken fail with EEXIST, and the loop then draws another; any
    // other error would repeat under every name, so it ends the tries at once.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = TemporaryName(path_);
        // 0666 less the umask, as any new file; an existing file's own
        // permissions are copied below.
        fd_ =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        throw PlatformError(errors::CannotCreateFile(shownName_));
    struct stat old {};
    // With no old file stat() fails and the mode from open() stays. A failed fchmod() needs
    // discard() here, because a constructor that throws never reaches the destructor.
    if (::stat(path_.c_str(), &old) == 0 && ::fchmod(fd_, old.st_mode & 0777) != 0) {
        discard();
        throw PlatformError(errors::CannotCreateFile(shownName_));
    }
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::write(std::string_view bytes) {
    // The kernel may take only part: of 10 bytes with 4 written, the next turn offers the
    // remaining 6.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            discard();
            throw PlatformError(errors::FailedToSaveStream);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void FileReplacement::sync() {
    // After a failed write discard() has left fd_ at -1, so a later sync fails too.
    if (fd_ < 0 || ::fsync(fd_) != 0) {
        discard();
        throw PlatformError(errors::FailedToSaveStream);
    }
}

void FileReplacement::replace() {
    const bool closed = fd_ >= 0 && ::close(fd_) == 0;
    // Forgotten even when close() fails, or discard() would close a number that may by then belong
    // to another file.
    fd_ = -1;
    if (!closed || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        discard();
        throw PlatformError(errors::FailedToSaveStream);
    }
    // The name is gone after the rename; emptying it keeps the destructor from unlinking whatever
    // might take it later.
    temporary_.clear();
    SyncFolder(FolderOf(path_));
}

void FileReplacement::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace plimtok
