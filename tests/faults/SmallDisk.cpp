// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok::test {

namespace fs = std::filesystem;

// Reads the files into memory, mounts the tmpfs and writes them back, in that order because the
// mount hides the originals. A late failure leaves the namespace or even the mount in place, so a
// caller given a reason should stop, as SaveInTheWindow does, and not carry on in the folder.
std::string MoveOntoSmallDisk(long kilobytes) {
    const fs::path folder = fs::current_path();
    // The disk and the files carried over keep the folder's owner.
    struct stat owner {};
    if (::stat(folder.c_str(), &owner) != 0)
        return std::string("no folder: ") + std::strerror(errno);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Subfolders are not carried over, and the mount hides them from this process.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename()] = bytes.str();
    }
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace: ") + std::strerror(errno);
    // A new namespace inherits the propagation of the mounts it copies; without this the tmpfs
    // could appear outside the process too.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    const std::string options = "size=" + std::to_string(kilobytes) +
                                "k,mode=0755,uid=" + std::to_string(owner.st_uid) +
                                ",gid=" + std::to_string(owner.st_gid);
    if (::mount("plimtok-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.c_str()) != 0)
        return std::string("no tmpfs: ") + std::strerror(errno);
    // The old folder lies beneath the mount now; step onto the new disk.
    if (::chdir(folder.c_str()) != 0)
        return std::string("cannot enter the small disk: ") + std::strerror(errno);
    for (const auto& [name, bytes] : files) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
        // The stream buffers its bytes, so a full disk may show only at the flush.
        if (!out.flush())
            return "the game's files do not fit on the small disk";
        if (::chown(name.c_str(), owner.st_uid, owner.st_gid) != 0)
            return std::string("cannot hand over ") + name + ": " + std::strerror(errno);
    }
    return {};
}

bool FillDisk() {
    const int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    static const char block[4096] = {};
    // Each refusal halves the block: 4096, 2048, and so on to 1, then 0 ends the loop. A short
    // write keeps the size, and the next call meets the error.
    for (std::size_t size = sizeof block; size > 0;) {
        if (::write(fd, block, size) < 0) {
            if (errno != ENOSPC) {
                ::close(fd);
                return false;
            }
            size /= 2; // the last few blocks, then the last bytes
        }
    }
    ::close(fd);
    return true;
}

} // namespace plimtok::test
