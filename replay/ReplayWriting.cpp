// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayWriting.h"

#include "FileDescriptor.h"
#include "Game.h"
#include "PlatformError.h"
#include "ReplayFileName.h"
#include "ReplayFolderPath.h"
#include "RulesVersion.h"
#include "StateHash.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// Puts a replay on disk under the name its result line gives, and takes it away again if that line
// is not kept. ReplayAheadOfSave builds the replay from the game, notes whether the name was
// already in use and calls writeReplay, which makes the folders, fills a temporary file and
// renames it. The helpers report a failed system call as a PlatformError with the text of errno,
// so no other call may come between the failure and the report.
[[noreturn]] void fail(const std::string& what) {
    throw PlatformError(what + ": " + std::strerror(errno));
}

void makeFolders(const std::string& path) {
    // Starts past the leading slash: "/a/b" makes "/a", then, with no slash left, the whole
    // "/a/b".
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            fail("cannot make " + part);
        if (slash == std::string::npos)
            return;
    }
}

void writeAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        // May write fewer bytes than asked; the loop goes on with the rest.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail("cannot write " + path);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

ReplayFile replayOfSave(const Game& game, const std::string& line) {
    ReplayFile replay;
    replay.rulesVersion = RulesVersion;
    replay.line = line;
    replay.records = game.recording().recordsEndingInSave();
    replay.stateHash = stateHash(game.state);
    return replay;
}

void writeReplay(const std::string& folder, const ReplayFile& replay) {
    if (folder.empty())
        throw PlatformError("neither XDG_STATE_HOME nor HOME names a folder");
    makeFolders(folder);
    const std::string path = replayPathIn(folder, replay.line);
    // In the same folder, since a rename replaces a file atomically only within one file system.
    // mkstemp fills in the X's in place.
    std::string temporary = path + ".XXXXXX";
    const FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        fail("cannot create a file in " + folder);
    try {
        writeAll(file.get(), encodeReplay(replay), temporary);
        // Before the rename, so that the final name does not come to stand for bytes a power cut
        // could still lose.
        if (::fsync(file.get()) != 0)
            fail("cannot sync " + temporary);
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            fail("cannot rename " + temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The rename survives a power cut once the folder is synced too.
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

ReplayAheadOfSave::ReplayAheadOfSave(const Game& game, const std::string& line) {
    try {
        const std::string folder = replayFolderPath();
        const ReplayFile replay = replayOfSave(game, line);
        const std::string path = replayPathIn(folder, replay.line);
        struct stat before {};
        // Asked before writing, as afterwards the path exists either way.
        const bool replacing = ::lstat(path.c_str(), &before) == 0;
        writeReplay(folder, replay);
        if (!replacing)
            added_ = path;
    } catch (const std::exception& error) {
        std::cerr << "plimtok: no replay is kept of this result: " << error.what() << '\n';
    }
}

ReplayAheadOfSave::~ReplayAheadOfSave() {
    if (!added_.empty())
        ::unlink(added_.c_str());
}

} // namespace plimtok
