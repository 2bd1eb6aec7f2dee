// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingFilePath.h"

#include "PlatformError.h"
#include "StorageErrors.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int MaxLinks = 40;

// Whether someone other than the player (or root) may write into the
// folder: its owner, or anyone through its group or other bits. A folder
// that cannot be looked at counts as writable.
bool WritableByOthers(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return true;
    const uid_t player = ::geteuid();
    if (info.st_uid != player && info.st_uid != 0)
        return true;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool Trusted(const struct stat& link, const std::string& linkPath) {
    return link.st_uid == ::geteuid() || link.st_uid == 0 || !WritableByOthers(FolderOf(linkPath));
}

} // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string ResolveRatingFile(const std::string& fileName) {
    std::string path = fileName;
    for (int link = 0; link < MaxLinks; ++link) {
        struct stat info {};
        // Missing, unreachable or not a link: the path is the file, and
        // reading it tells the rest.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        if (!Trusted(info, path))
            throw PlatformError(errors::CannotOpenFile(fileName));
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            throw PlatformError(errors::CannotOpenFile(fileName));
        // The link read must be the link checked, not one swapped in between.
        struct stat again {};
        if (::lstat(path.c_str(), &again) != 0 || again.st_ino != info.st_ino ||
            again.st_dev != info.st_dev || again.st_uid != info.st_uid)
            continue;
        const std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : FolderOf(path).append("/").append(next);
    }
    throw PlatformError(errors::CannotOpenFile(fileName));
}

} // namespace plimtok
