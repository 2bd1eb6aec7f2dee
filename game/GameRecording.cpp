// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameRecording.h"

namespace plimtok {

// Encodes the rules' events as bytes appended to bytes_. Ticks are only counted in an open run,
// which begin() writes out before the next record, so the bytes keep the order of events. Times
// are stored as differences from lastTime_, which therefore has to advance with each record
// written.
void appendVarint(std::string& into, std::uint64_t value) {
    // 300 goes out as 0xAC 0x02; zero skips the loop and still takes one byte.
    while (value >= 0x80) {
        into.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    into.push_back(static_cast<char>(value));
}

// The length counts bytes, not characters, so the text may hold any byte.
void appendText(std::string& into, std::string_view text) {
    appendVarint(into, text.size());
    into.append(text);
}

namespace {
// Answer (4) with Cancel (2) gives 0x82.
std::uint8_t header(RecordKind kind, std::uint8_t small) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) << 5 | (small & 0x1f));
}
} // namespace

// The caller's last is advanced here, so const callers pass a copy and leave lastTime_ alone.
void GameRecording::beginAt(std::string& into, RecordKind kind, std::uint8_t small,
                            std::uint32_t at, std::uint32_t& last) const {
    into.push_back(static_cast<char>(header(kind, small)));
    // A clock that steps back (a test's clock, say) counts as no time passing.
    appendVarint(into, at >= last ? at - last : 0);
    last = at >= last ? at : last;
}

// Needs a run of at least one tick. It changes no member, so a snapshot can close the run in its
// copy while the real run keeps growing.
void GameRecording::closeRun(std::string& into) const {
    std::uint32_t last = lastTime_;
    // Lengths 1 to 31 are stored as 0 to 30; a run of 32 stores 31 and then the number 32.
    if (runLength_ <= LongRunSmall) {
        beginAt(into, RecordKind::Ticks, static_cast<std::uint8_t>(runLength_ - 1), runStart_,
                last);
    } else {
        beginAt(into, RecordKind::Ticks, LongRunSmall, runStart_, last);
        appendVarint(into, runLength_);
    }
}

void GameRecording::openRun() {
    runLength_ = 1;
    runStart_ = now();
}

void GameRecording::begin(RecordKind kind, std::uint8_t small) {
    if (runLength_ > 0) {
        closeRun(bytes_);
        // closeRun moved only its own copy of the time. With lastTime_ 10, a run from 15 and an
        // event at 20, both differences are 5.
        lastTime_ = runStart_ >= lastTime_ ? runStart_ : lastTime_;
        runLength_ = 0;
    }
    beginAt(bytes_, kind, small, now(), lastTime_);
}

void GameRecording::keyDown(int virtualKey) {
    if (!enabled_)
        return;
    for (std::size_t index = 0; index < std::size(RecordedKeys); ++index) {
        if (RecordedKeys[index] == virtualKey) {
            begin(RecordKind::Key, static_cast<std::uint8_t>(index));
            return;
        }
    }
    begin(RecordKind::Key, OtherKeySmall);
    // Key codes are never negative; the number keeps all 32 bits anyway.
    appendVarint(bytes_, static_cast<std::uint32_t>(virtualKey));
}

void GameRecording::command(RecordedCommand command) {
    if (enabled_)
        begin(RecordKind::Command, static_cast<std::uint8_t>(command));
}

void GameRecording::levelEntry(const std::string& text, char decimalSeparator) {
    if (!enabled_)
        return;
    begin(RecordKind::LevelEntry, 0);
    bytes_.push_back(decimalSeparator);
    appendText(bytes_, text);
}

void GameRecording::answer(BoxAnswer answer) {
    if (enabled_)
        begin(RecordKind::Answer, static_cast<std::uint8_t>(answer));
}

void GameRecording::name(const std::string& playerName) {
    if (!enabled_)
        return;
    begin(RecordKind::Name, 0);
    appendText(bytes_, playerName);
}

void GameRecording::failure(HostCall call, const std::string& message) {
    if (!enabled_)
        return;
    begin(RecordKind::Failure, static_cast<std::uint8_t>(call));
    appendText(bytes_, message);
}

void GameRecording::pictureSet(int shownSet) {
    // A set outside the range is dropped without a record.
    if (enabled_ && shownSet >= 0 && shownSet < PictureSets)
        begin(RecordKind::PictureSet, static_cast<std::uint8_t>(shownSet));
}

std::string GameRecording::records() const {
    std::string all = bytes_;
    if (runLength_ > 0)
        closeRun(all);
    return all;
}

// The Saved answer goes into the copy only; the recording itself gets its own from
// AnswerRecordingHost::saveRating once the window's call returns.
std::string GameRecording::recordsEndingInSave() const {
    std::string all = bytes_;
    std::uint32_t last = lastTime_;
    if (runLength_ > 0) {
        closeRun(all);
        last = runStart_ >= last ? runStart_ : last;
    }
    beginAt(all, RecordKind::Answer, static_cast<std::uint8_t>(BoxAnswer::Saved), now(), last);
    return all;
}

} // namespace plimtok
