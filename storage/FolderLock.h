// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

namespace plimtok {

// An exclusive advisory lock on a folder, held for the object's lifetime, so
// saves of a file in it by any number of processes take turns. The folder is
// locked rather than the file because a save replaces the file: a lock on
// the file would stay with the old one. The kernel drops the lock when its
// process ends, so a game killed while saving never blocks the next save.
//
// Anyone who can read the folder can take the same lock and keep it, so the
// lock is waited for only until `deadline` (a timer interrupts the wait):
// the game's window is never held longer than that.
// Where the folder cannot be opened or takes no locks at all (some network
// file systems), there is nothing to wait for: neither locked() nor
// heldByAnother(), and the save goes on as it did before locks.
class FolderLock {
  public:
    using Clock = std::chrono::steady_clock;

    FolderLock(const std::string& folder, Clock::time_point deadline);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }
    // Another process held the lock until the deadline passed.
    bool heldByAnother() const { return heldByAnother_; }

  private:
    int fd_ = -1;
    bool locked_ = false;
    bool heldByAnother_ = false;
};

} // namespace plimtok
