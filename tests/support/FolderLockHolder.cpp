// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLockHolder.h"

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plimtok::test {

// Forks a child that locks the folder and then writes one byte to a pipe; the constructor waits
// until that byte or the pipe's end arrives, so holds() is settled when it returns. As root it
// tries a child under "nobody" first, and falls back to its own user if that one gets no lock.
FolderLockHolder::FolderLockHolder(const std::string& folder) {
    const bool root = ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
    if (root) {
        ::chmod(folder.c_str(), 0755);
        holds_ = anotherUser_ = start(folder, true);
    }
    if (!holds_)
        holds_ = start(folder, false);
}

FolderLockHolder::~FolderLockHolder() {
    stop();
}

bool FolderLockHolder::start(const std::string& folder, bool asNobody) {
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    const passwd* nobody = asNobody ? ::getpwnam("nobody") : nullptr;
    pid_ = ::fork();
    if (pid_ < 0) {
        pid_ = 0;
        return false;
    }
    if (pid_ == 0) {
        ::close(ends[0]);
        ::alarm(60); // never outlives a test that forgot it
        // The groups go first: after setuid the child no longer has the right to change them.
        if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                       ::setuid(nobody->pw_uid) != 0))
            ::_exit(1);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        (void)!::write(ends[1], "h", 1);
        for (;;)
            ::pause();
    }
    ::close(ends[1]);
    char mark = 0;
    // A child that exits early closes the last write end, so read returns 0 instead of blocking.
    const bool held = ::read(ends[0], &mark, 1) == 1 && mark == 'h';
    ::close(ends[0]);
    if (!held)
        stop();
    return held;
}

void FolderLockHolder::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // Zero makes a second stop() harmless, such as the destructor's after a failed start.
        pid_ = 0;
    }
}

} // namespace plimtok::test
