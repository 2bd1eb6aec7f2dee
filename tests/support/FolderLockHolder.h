// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/types.h>

namespace plimtok::test {

// Another process holding a folder's lock, as `flock -x <folder> sleep 60`
// would: run as the user "nobody" when the test runs as root (the folder is
// opened to others for it), else as the test's own user. The process is
// killed when the object goes; it ends itself after a minute in any case.
class FolderLockHolder {
  public:
    explicit FolderLockHolder(const std::string& folder);
    ~FolderLockHolder();
    FolderLockHolder(const FolderLockHolder&) = delete;
    FolderLockHolder& operator=(const FolderLockHolder&) = delete;

    // The lock is held by the other process.
    bool holds() const { return holds_; }
    // ...and that process belongs to another user.
    bool anotherUser() const { return anotherUser_; }

  private:
    bool start(const std::string& folder, bool asNobody);
    void stop();

    pid_t pid_ = 0;
    bool holds_ = false;
    bool anotherUser_ = false;
};

} // namespace plimtok::test
