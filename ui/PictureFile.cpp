#include "PictureFile.h"

#include "BmpDecoder.h"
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

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void cannotOpen(const std::string& fileName)
{
    throw PlatformError("Cannot open file " + fileName);
}

} // namespace

void ReadPictureFile(const std::string& fileName, std::vector<std::uint8_t>& bytes)
{
    // Non-blocking, so a pipe left in a picture's place cannot hang the game.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        cannotOpen(fileName);

    bytes.resize(FirstReadBytes);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= MaxPictureFileBytes)
                throw PlatformError(BmpDecoder::InvalidBitmapMessage);
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // A directory in a picture's place opens but cannot be read.
            cannotOpen(fileName);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        // A short read of a regular file means its end: skip the extra call.
        if (filled < bytes.size())
            break;
    }
    bytes.resize(filled);
}

} // namespace plimtok
