// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace plimtok {

// A file's new content, written beside it and put in its place in one step:
// a crash, a kill or a full disk at any moment leaves either the old file or
// the new one, whole. The new file keeps the old one's permissions. Failures
// raise PlatformError naming the file as the player gave it (`shownName`):
// "Cannot create file <name>" when nothing can be written beside it, "Failed
// to Save Stream" when a write or the replacement fails. Until replace()
// the file is untouched, and the copy beside it goes with the object.
class FileReplacement {
  public:
    FileReplacement(const std::string& path, const std::string& shownName);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);

    // The content written so far, on disk.
    void sync();

    // Renames the synced copy over the file, then syncs the folder so the
    // rename itself survives a power cut; a folder that cannot be synced is
    // no error.
    void replace();

  private:
    void discard();

    std::string path_;
    std::string shownName_;
    std::string temporary_;
    int fd_ = -1;
};

} // namespace plimtok
