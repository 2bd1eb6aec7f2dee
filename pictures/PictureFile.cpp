#include "PictureFile.h"

#include "BmpDecoder.h"
#include "FileDescriptor.h"
#include "PlatformError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plimtok {

namespace {

// Larger than any picture the board or the title could use; a bigger file is
// refused before it is read into memory.
constexpr std::size_t MaxPictureFileBytes = 64u << 20;
// The game's pictures are a few kilobytes; one read usually takes them whole.
constexpr std::size_t FirstReadBytes = 64u << 10;

[[noreturn]] void cannotOpen(const std::string& fileName)
{
    throw PlatformError("Cannot open file " + fileName);
}

// One read, repeated when a signal interrupts it; 0 at the end of the file.
std::size_t readSome(int fd, const std::string& fileName, std::uint8_t* into, std::size_t size)
{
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

void ReadPictureFile(const std::string& fileName, std::vector<std::uint8_t>& bytes)
{
    // Non-blocking, so a pipe left in a picture's place cannot hang the game.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        cannotOpen(fileName);

    // The first read goes to the stack, so a small picture costs no clearing
    // of a large buffer: only the bytes read are copied out.
    std::uint8_t first[FirstReadBytes];
    const std::size_t firstGot = readSome(file.get(), fileName, first, sizeof first);
    bytes.assign(first, first + firstGot);
    // A short read of a regular file means its end: skip the extra call.
    if (firstGot < sizeof first)
        return;

    std::size_t filled = firstGot;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= MaxPictureFileBytes)
                throw PlatformError(BmpDecoder::InvalidBitmapMessage);
            bytes.resize(bytes.size() * 2);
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
