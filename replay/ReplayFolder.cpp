// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayFolder.h"

#include "FileDescriptor.h"
#include "Fnv1a.h"
#include "Game.h"
#include "PlatformError.h"
#include "RatingLine.h"
#include "RulesVersion.h"
#include "StateHash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace plimtok {

namespace {

// Writes the replay of a saved result into the player's state folder and finds replays there
// again. On saving, keepReplayOfSave builds the replay from the game and hands it to writeReplay,
// which puts it in place under a name hashed from its line. On reading, ReplayFinder lists the
// folder, tries that name and falls back to the date and time in the stored lines. The writing
// side reports failure by PlatformError, the reading side by an empty result.
constexpr std::string_view Extension = ".plimtok-replay";

// Takes the reason from errno, so call it straight after the failing system call.
[[noreturn]] void fail(const std::string& what) {
    throw PlatformError(what + ": " + std::strerror(errno));
}

// Makes each missing parent in turn. The search starts at 1 to skip the leading slash: "/a/b"
// gives "/a", then, with no slash left, "/a/b" itself and the return. Folders that already exist
// are passed over.
void makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            fail("cannot make " + part);
        if (slash == std::string::npos)
            return;
    }
}

// An empty file gives an empty string; nothing means that the open or a read failed, and bytes
// read before the failure are dropped.
std::optional<std::string> readWhole(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void writeAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so the loop drops what was taken and offers the
        // rest.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail("cannot write " + path);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

// A relative or empty variable counts as unset. With neither usable the result is empty, which
// writeReplay refuses and ReplayFinder treats as a folder without replays.
std::string replayFolderPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/plimtok/replays";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/plimtok/replays";
    return {};
}

std::string replayFileName(std::string_view line) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hashOf(line)));
    return std::string(hex) + std::string(Extension);
}

ReplayFile replayOfSave(const Game& game, const std::string& line) {
    ReplayFile replay;
    replay.rulesVersion = RulesVersion;
    replay.line = line;
    replay.records = game.recording().recordsEndingInSave();
    // Hashes the state as it is at this call, so call it before the game moves on from the save:
    // the check compares this hash with the state its own run holds at the save.
    replay.stateHash = stateHash(game.state);
    return replay;
}

void writeReplay(const std::string& folder, const ReplayFile& replay) {
    if (folder.empty())
        throw PlatformError("neither XDG_STATE_HOME nor HOME names a folder");
    makeFolders(folder);
    const std::string path = folder + "/" + replayFileName(replay.line);
    // mkstemp replaces the six X's in place, so `temporary` then holds the real name. It lies in
    // the target folder because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const FileDescriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0)
        fail("cannot create a file in " + folder);
    try {
        writeAll(file.get(), encodeReplay(replay), temporary);
        // Synced before the rename; otherwise a power cut could leave the final name on a file
        // whose contents never reached the disk.
        if (::fsync(file.get()) != 0)
            fail("cannot sync " + temporary);
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            fail("cannot rename " + temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        // Until the rename succeeds an older replay under the final name is untouched, so only the
        // temporary file has to go.
        throw;
    }
    // The rename survives a power cut once the folder is synced too.
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure here is ignored, as the replay already stands under its name.
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

void keepReplayOfSave(const Game& game, const std::string& line) {
    // Building the replay is inside the try too, so running out of memory there is reported and
    // does not reach the caller.
    try {
        writeReplay(replayFolderPath(), replayOfSave(game, line));
    } catch (const std::exception& error) {
        std::cerr << "plimtok: the result was saved, its replay was not: " << error.what() << '\n';
    }
}

std::optional<std::string> ReplayFinder::find(std::string_view line) {
    listFolder();
    if (names_.empty())
        return std::nullopt;
    const std::string name = replayFileName(line);
    if (names_.count(name) != 0) {
        // A listed file that cannot be read falls through to the search by date and time.
        if (auto exact = readWhole(folder_ + "/" + name))
            return exact;
    }
    const std::optional<RatingLineFields> fields = parseRatingLine(line);
    if (!fields)
        return std::nullopt;
    readDates();
    const auto found = byDateTime_.find(fields->dateTime);
    if (found == byDateTime_.end())
        return std::nullopt;
    return readWhole(found->second);
}

void ReplayFinder::readEveryReplay() {
    listFolder();
    readDates();
}

// Only looks at what readDates has stored, so it answers false for everything before that.
bool ReplayFinder::holdsDateTime(std::string_view dateTime) const {
    return byDateTime_.find(dateTime) != byDateTime_.end();
}

void ReplayFinder::listFolder() {
    if (listed_ || folder_.empty())
        return;
    listed_ = true;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folder_.c_str()), ::closedir);
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        // The length test comes first so that the subtraction cannot wrap round; being strict, it
        // also leaves out a file named just ".plimtok-replay".
        if (name.size() > Extension.size() &&
            name.substr(name.size() - Extension.size()) == Extension)
            names_.emplace(name);
    }
}

void ReplayFinder::readDates() {
    if (datesRead_)
        return;
    datesRead_ = true;
    for (const std::string& name : names_) {
        const std::string path = folder_ + "/" + name;
        const std::optional<std::string> bytes = readWhole(path);
        ReplayFile replay;
        // Skipped files get no date entry, so only their exact name can lead to them.
        if (!bytes || decodeReplay(*bytes, replay) != ReplayReading::Read)
            continue;
        if (const auto fields = parseRatingLine(replay.line))
            byDateTime_.emplace(fields->dateTime, path);
    }
}

} // namespace plimtok
