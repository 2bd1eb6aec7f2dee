// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace plimtok::test {

// A child process that saves for ever, writing 'b' to a pipe before each
// save and 'e' after it, for tests that kill a save at random moments. The
// child is killed and reaped when the object goes, so a failed check never
// leaves it running.
class SavingChild {
  public:
    explicit SavingChild(const std::function<void()>& save) {
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("no fork");
        if (pid_ == 0) {
            ::close(ends[0]);
            for (;;) {
                (void)!::write(ends[1], "b", 1);
                save();
                (void)!::write(ends[1], "e", 1);
            }
        }
        ::close(ends[1]);
        marks_ = ends[0];
    }
    ~SavingChild() {
        kill();
        ::close(marks_);
    }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // The read end of the marks; it reaches its end once the child is dead.
    int marks() const { return marks_; }

    // SIGKILL, then waits; returns the child's wait status (0 if already gone).
    int kill() {
        int status = 0;
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = 0;
        }
        return status;
    }

  private:
    pid_t pid_ = 0;
    int marks_ = -1;
};

} // namespace plimtok::test
