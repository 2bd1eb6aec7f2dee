#include "FolderLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace plimtok {

namespace {

// Between tries: short at first, where another game's save ends within
// milliseconds, longer once someone seems to keep the lock.
constexpr std::chrono::milliseconds FirstPause{1};
constexpr std::chrono::milliseconds LongestPause{16};

} // namespace

FolderLock::FolderLock(const std::string& folder, Clock::time_point deadline)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0)
        return;
    std::chrono::milliseconds pause = FirstPause;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            locked_ = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return; // a folder that takes no locks
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            heldByAnother_ = true;
            return;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, LongestPause);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // and with it the lock
}

} // namespace plimtok
