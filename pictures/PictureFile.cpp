// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFile.h"

#include "BmpDecoder.h"
#include "FileDescriptor.h"
#include "PlatformError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// The game's pictures are a few kilobytes; one read usually takes them whole.
constexpr std::size_t FirstReadBytes = 64u << 10;

[[noreturn]] void cannotOpen(const std::string& fileName) {
    throw PlatformError("Cannot open file " + fileName);
}

[[noreturn]] void notAPicture() {
    throw PlatformError(BmpDecoder::InvalidBitmapMessage);
}

// Only a plain file of a picture's size can be one: a device such as
// /dev/zero never ends and a pipe may never deliver. A directory keeps the
// error it has always had, from the read that fails on it.
void checkBeforeReading(int fd, const std::string& fileName, std::size_t largestFileBytes) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        cannotOpen(fileName);
    if (S_ISDIR(status.st_mode))
        return;
    if (!S_ISREG(status.st_mode) || static_cast<std::uintmax_t>(status.st_size) > largestFileBytes)
        notAPicture();
}

// One read, repeated when a signal interrupts it; 0 at the end of the file.
std::size_t readSome(int fd, const std::string& fileName, std::uint8_t* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // A directory in a picture's place opens but cannot be read.
        if (errno != EINTR)
            cannotOpen(fileName);
    }
}

} // namespace

void ReadPictureFile(const std::string& fileName, std::vector<std::uint8_t>& bytes,
                     PictureKind kind) {
    // Non-blocking, so a pipe left in a picture's place cannot hang the game.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        cannotOpen(fileName);
    const std::size_t largestFileBytes = LargestPictureFileBytes(kind);
    checkBeforeReading(file.get(), fileName, largestFileBytes);

    // The first read goes to the stack, so a small picture costs no clearing
    // of a large buffer: only the bytes read are copied out.
    std::uint8_t first[FirstReadBytes];
    const std::size_t firstGot = readSome(file.get(), fileName, first, sizeof first);
    // A file that grew since the check is refused all the same.
    if (firstGot > largestFileBytes)
        notAPicture();
    bytes.assign(first, first + firstGot);
    // A short read of a regular file means its end: skip the extra call.
    if (firstGot < sizeof first)
        return;

    std::size_t filled = firstGot;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > largestFileBytes)
                notAPicture();
            bytes.resize(std::min(bytes.size() * 2, largestFileBytes + 1));
        }
        const std::size_t got =
            readSome(file.get(), fileName, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        filled += got;
        if (filled < bytes.size())
            break;
    }
    bytes.resize(filled);
}

} // namespace plimtok
