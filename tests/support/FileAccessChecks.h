// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok::test {

// Root reads and writes any file whatever its permission bits. For as long as
// this object lives, the process gives up that override (CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH in its effective set) so a locked file stays locked, as
// it does for a player. Does nothing for an ordinary user.
class FileAccessChecks {
  public:
    FileAccessChecks();
    ~FileAccessChecks();
    FileAccessChecks(const FileAccessChecks&) = delete;
    FileAccessChecks& operator=(const FileAccessChecks&) = delete;

    // False when the override could not be given up: a locked file test
    // would then prove nothing and should be skipped.
    bool enforced() const { return enforced_; }

  private:
    bool enforced_ = true;
    bool dropped_ = false;
    unsigned effective_[2] = {};
};

} // namespace plimtok::test
