// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadWholeFile.h"

#include "PlatformError.h"
#include "StorageErrors.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace plimtok {

// Reads a descriptor from its current position into a buffer that doubles when full, retrying
// interrupted reads, until read returns 0.
std::string readWholeFile(int fd, long long expectedSize, long long limit) {
    const auto most = static_cast<std::size_t>(limit);
    std::string bytes;
    // The spare byte lets a file of the expected size reach its end without growing the buffer,
    // and at the cap of limit + 1 it reveals a file that is too long.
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

} // namespace plimtok
