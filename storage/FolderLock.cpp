// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLock.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

namespace plimtok {

namespace {

// How often the timer rings again once the deadline is past: a ring that
// came just before the wait began would otherwise be missed.
constexpr long RepeatNanoseconds = 10'000'000;

void IgnoreRing(int) {}

timespec ToTimespec(FolderLock::Clock::duration duration) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
    // A zero it_value would disarm the timer: ring at once instead.
    const long long at = nanoseconds > 0 ? nanoseconds : 1;
    return {static_cast<time_t>(at / 1'000'000'000), static_cast<long>(at % 1'000'000'000)};
}

// A SIGALRM for this thread alone at the deadline and every few
// milliseconds after it, so a blocking flock() returns EINTR by then.
// While it lives, SIGALRM is caught (by a handler that does nothing, and
// without SA_RESTART, so the call is not restarted) and not blocked in this
// thread; both are put back as they were when it goes. The game uses
// SIGALRM for nothing else.
class DeadlineRing {
  public:
    explicit DeadlineRing(FolderLock::Clock::time_point deadline) {
        struct sigaction ring {};
        ring.sa_handler = IgnoreRing;
        sigemptyset(&ring.sa_mask);
        ring.sa_flags = 0;
        if (::sigaction(SIGALRM, &ring, &previousAction_) != 0)
            return;
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        ::pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &previousMask_);
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = SIGALRM;
        event._sigev_un._tid = ::gettid(); // sigev_notify_thread_id, which glibc 2.36 lacks
        armed_ = ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
        if (!armed_)
            return;
        itimerspec when{};
        when.it_value = ToTimespec(deadline - FolderLock::Clock::now());
        when.it_interval = {0, RepeatNanoseconds};
        if (::timer_settime(timer_, 0, &when, nullptr) != 0) {
            ::timer_delete(timer_);
            armed_ = false;
        }
    }
    ~DeadlineRing() {
        if (armed_)
            ::timer_delete(timer_); // a ring already sent is taken by IgnoreRing on return
        ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        ::sigaction(SIGALRM, &previousAction_, nullptr);
    }
    DeadlineRing(const DeadlineRing&) = delete;
    DeadlineRing& operator=(const DeadlineRing&) = delete;

    // False when no timer could be set: waiting would then never end.
    bool armed() const { return armed_; }

  private:
    struct sigaction previousAction_ {};
    sigset_t previousMask_{};
    timer_t timer_{};
    bool armed_ = false;
};

} // namespace

FolderLock::FolderLock(const std::string& folder, Clock::time_point deadline)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0)
        return;
    // Free, as nearly always: no timer needed.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        locked_ = true;
        return;
    }
    if (errno != EWOULDBLOCK)
        return; // a folder that takes no locks
    // A blocking wait rather than tries at intervals: the kernel hands the
    // lock on as it is let go, so a game whose turn comes is never starved
    // by another that saves again and again.
    const DeadlineRing ring(deadline);
    if (!ring.armed()) {
        heldByAnother_ = true;
        return;
    }
    for (;;) {
        if (::flock(fd_, LOCK_EX) == 0) {
            locked_ = true;
            return;
        }
        if (errno != EINTR)
            return;
        if (Clock::now() >= deadline) {
            heldByAnother_ = true;
            return;
        }
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // and with it the lock
}

} // namespace plimtok
