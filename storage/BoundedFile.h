// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDescriptor.h"
#include "PlatformError.h"

#include <cstddef>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace plimtok {

// Why a file was not read. Every program that reads a file (the game, the
// results window, --tsv, --verify, the replay folder) tells its user these
// apart in its own words.
enum class ReadRefusal {
    Missing,         // nothing at the path
    Unreadable,      // no permission, a link someone else could have planted, a read that broke off
    NotARegularFile, // a folder, a pipe, a device
    OverLimit,       // more bytes than the reader takes
};

// A file that was not read, with the platform's words for it: "Cannot open
// file <name>" when it cannot be opened or is no regular file, "Failed to
// Load Stream" when it is over the limit or the read breaks off.
class FileReadRefused : public PlatformError {
  public:
    FileReadRefused(ReadRefusal why, const std::string& message)
        : PlatformError(message), why_(why) {}
    ReadRefusal why() const { return why_; }

  private:
    ReadRefusal why_;
};

// A file opened for reading as every reader here opens one: its symbolic
// links followed only as resolveRatingFile allows (a link another user could
// have planted is refused), the last step never through a link, without
// blocking (a pipe or a device in the file's place is refused, not waited
// on), a regular file only, of at most `limit` bytes. Its bytes are read to
// the end even if it grows meanwhile, and never past the limit, so a file
// that grows for ever (a link to /dev/zero swapped in) costs no more memory
// than the limit.
class BoundedFile {
  public:
    // Throws FileReadRefused; `shownName` is the name the messages give
    // (the file's own when empty).
    BoundedFile(const std::string& fileName, long long limit, const std::string& shownName = {});

    int fd() const { return file_.get(); }
    // As it stood when opened.
    const struct stat& info() const { return info_; }
    long long limit() const { return limit_; }

    // The bytes from where the file stands to its end. Throws
    // FileReadRefused (OverLimit past the limit, Unreadable when a read
    // fails), and std::bad_alloc.
    std::string readToEnd(long long limit);
    std::string readToEnd() { return readToEnd(limit_); }

    // The same into memory of the caller's own: `grow(size)` makes room for
    // `size` bytes, the first ones kept, and gives where they begin. Returns
    // how many bytes were read.
    using Grow = std::function<char*(std::size_t size)>;
    std::size_t readToEnd(long long limit, const Grow& grow);

    // Reads the next `size` bytes into `into`, fewer only at the file's end;
    // returns how many. Throws FileReadRefused when a read fails.
    std::size_t readUpTo(char* into, std::size_t size);

  private:
    std::string shownName_;
    FileDescriptor file_;
    struct stat info_ {};
    long long limit_;
};

} // namespace plimtok
