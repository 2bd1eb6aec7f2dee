#pragma once

#include <string>

namespace plimtok {

// An exclusive advisory lock on a folder, held for the object's lifetime, so
// saves of a file in it by any number of processes take turns. The folder is
// locked rather than the file because a save replaces the file: a lock on
// the file would stay with the old one. The kernel drops the lock when its
// process ends, so a game killed while saving never blocks the next save.
// Where the folder cannot be opened or locked (some network file systems),
// the save goes on unlocked, as it did before locks.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }

  private:
    int fd_ = -1;
    bool locked_ = false;
};

} // namespace plimtok
