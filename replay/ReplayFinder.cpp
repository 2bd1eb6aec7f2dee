// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayFinder.h"

#include "BoundedFile.h"
#include "RatingLine.h"
#include "ReplayFile.h"
#include "ReplayFileName.h"

#include <dirent.h>
#include <memory>
#include <new>

namespace plimtok {

namespace {

// Finds the replay file for a rating line, first by the name hashed from its text, then by the
// date and time inside the stored lines. listFolder fills names_ and readDates builds byDateTime_
// from those names, so the listing has to come first. Both run once per finder and their results
// serve later look-ups. A file that cannot be read is returned with a reason in place of its
// bytes.
std::string reasonFor(ReadRefusal why) {
    switch (why) {
    case ReadRefusal::Missing:
        return "файла записи нет";
    case ReadRefusal::Unreadable:
        return "файл записи не читается";
    case ReadRefusal::NotARegularFile:
        return "файл записи — не обычный файл";
    case ReadRefusal::OverLimit:
        return "файл записи больше любой записи";
    }
    return "файл записи не читается";
}

} // namespace

FoundReplay readReplayFile(const std::string& path) {
    FoundReplay found;
    try {
        BoundedFile file(path, ReplayFile::MostFileBytes);
        found.bytes = file.readToEnd();
    } catch (const FileReadRefused& refused) {
        found.unreadable = reasonFor(refused.why());
    } catch (const std::bad_alloc&) {
        found.unreadable = "файл записи не читается: не хватает памяти";
    }
    return found;
}

std::optional<FoundReplay> ReplayFinder::find(std::string_view line) {
    listFolder();
    if (names_.empty())
        return std::nullopt;
    const std::string name = replayFileName(line);
    // Once the name is listed its file is the answer, even if unreadable; the date and time are
    // not tried after it.
    if (names_.count(name) != 0)
        return readReplayFile(folder_ + "/" + name);
    const std::optional<RatingLineFields> fields = parseRatingLine(line);
    if (!fields)
        return std::nullopt;
    readDates();
    const auto found = byDateTime_.find(fields->dateTime);
    if (found == byDateTime_.end())
        return std::nullopt;
    return readReplayFile(found->second);
}

void ReplayFinder::readEveryReplay() {
    listFolder();
    readDates();
}

// Reads nothing itself, so until the dates have been read it answers false even for a line that
// has a replay.
bool ReplayFinder::mayHold(std::string_view line, std::string_view dateTime) const {
    if (byDateTime_.find(dateTime) != byDateTime_.end())
        return true;
    // Hashing every line costs; only a folder with a file that gave no date
    // (one that cannot be read, or is damaged) needs it.
    return undatedNames_ != 0 && names_.count(replayFileName(line)) != 0;
}

void ReplayFinder::listFolder() {
    if (listed_ || folder_.empty())
        return;
    // Set before opening, so a folder that cannot be opened is not tried again, and files added
    // later are not seen.
    listed_ = true;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(folder_.c_str()), ::closedir);
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder.get())) {
        // This view points into the entry, which the next readdir may overwrite; names_ stores its
        // own copy.
        const std::string_view name = entry->d_name;
        if (namedAsReplay(name))
            names_.emplace(name);
    }
}

void ReplayFinder::readDates() {
    if (datesRead_)
        return;
    datesRead_ = true;
    for (const std::string& name : names_) {
        const std::string path = folder_ + "/" + name;
        const FoundReplay found = readReplayFile(path);
        ReplayFile replay;
        std::optional<RatingLineFields> fields;
        if (found.unreadable.empty() && decodeReplay(found.bytes, replay) == ReplayReading::Read)
            fields = parseRatingLine(replay.line);
        // emplace keeps the first path for a date and time, so of two replays sharing one,
        // whichever the set yields first is found.
        if (fields)
            byDateTime_.emplace(fields->dateTime, path);
        else
            ++undatedNames_;
    }
}

} // namespace plimtok
