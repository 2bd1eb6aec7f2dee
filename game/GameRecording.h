// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plimtok {

// What a recording holds, one record after another. Each record starts with
// one byte, the kind in its top three bits and a small number in the low
// five, then the milliseconds since the record before it (for a run of
// ticks: until its first tick) in steps of TimeStepMs as a variable-length
// number, then what the
// kind carries. The rules draw from one random source that every run seeds
// the same way, so these records alone play a game again exactly.
enum class RecordKind : std::uint8_t {
    // A key-down; small: the index in RecordedKeys, or OtherKeySmall and the
    // key code as a number.
    Key = 0,
    // Board ticks with nothing between them; small: the count less one, or
    // LongRunSmall and the count as a number.
    Ticks = 1,
    // A command without data; small: a RecordedCommand.
    Command = 2,
    // The level entry: the decimal separator as one byte, then the text.
    LevelEntry = 3,
    // How a box the rules opened was closed; small: a BoxAnswer.
    Answer = 4,
    // The name the name dialog left, as a text.
    Name = 5,
    // A call on the window that failed; small: a HostCall, then the message.
    Failure = 6,
    // The player switched the picture set; small: the set now shown, in the
    // window's own numbering (below PictureSets). The rules never see it:
    // it is kept so that a watched game shows the pictures the player saw.
    PictureSet = 7,
};

// The window has two picture sets.
inline constexpr std::uint8_t PictureSets = 2;

enum class RecordedCommand : std::uint8_t {
    // A redraw found no stars left and ran the victory.
    VictoryCheck = 0,
    StartOrResume = 1,
    NewGame = 2,
    NewCampaign = 3,
    Pause = 4,
    SaveResult = 5,
    ShowHelp = 6,
};

enum class BoxAnswer : std::uint8_t {
    // A plain message box was closed.
    Closed = 0,
    Ok = 1,
    Cancel = 2,
    // The rating file took the line.
    Saved = 3,
};

// The window's calls, to say which one failed.
enum class HostCall : std::uint8_t {
    SetTickInterval = 0,
    StartTimers = 1,
    StopTimers = 2,
    ShowMessage = 3,
    AskOkCancel = 4,
    ShowTitle = 5,
    HideTitle = 6,
    DrawExplosion = 7,
    AskPlayerName = 8,
    SaveRating = 9,
};

// Times are kept in steps of 8 ms, far finer than the 51 ms between two
// redraws, so that the gap between two keys mostly takes one byte.
inline constexpr std::uint32_t TimeStepMs = 8;

// The keys the piece answers to take one byte each.
inline constexpr int RecordedKeys[] = {37, 38, 39, 40, 32};
inline constexpr std::uint8_t OtherKeySmall = 31;
inline constexpr std::uint8_t LongRunSmall = 31;

// Every event that reached the rules since start-up, in order, with its time,
// kept in the compact form a replay file holds (an hour of play is a few
// tens of kilobytes). The rules write into it from their entry points and
// from the answers of the window; it reads no clock of its own.
class GameRecording {
  public:
    // Milliseconds since start-up; without a clock every time is 0.
    void setClock(std::function<std::uint32_t()> clock) { clock_ = std::move(clock); }
    // A replay being played must not record itself again.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    void keyDown(int virtualKey);
    void boardTick() {
        if (!enabled_)
            return;
        // Most ticks only lengthen the run that is open: no clock, no byte.
        if (runLength_ > 0)
            ++runLength_;
        else
            openRun();
    }
    void command(RecordedCommand command);
    void levelEntry(const std::string& text, char decimalSeparator);
    void answer(BoxAnswer answer);
    void name(const std::string& playerName);
    void failure(HostCall call, const std::string& message);
    // The window switched to another picture set (below PictureSets).
    void pictureSet(int shownSet);

    // The records so far, an open run of ticks included.
    std::string records() const;
    // The records so far followed by the answer of a save that just succeeded:
    // what a replay of that save holds.
    std::string recordsEndingInSave() const;
    std::size_t bytesHeld() const { return bytes_.capacity(); }

  private:
    void openRun();
    void closeRun(std::string& into) const;
    void begin(RecordKind kind, std::uint8_t small);
    void beginAt(std::string& into, RecordKind kind, std::uint8_t small, std::uint32_t at,
                 std::uint32_t& last) const;
    // In steps of TimeStepMs.
    std::uint32_t now() const { return clock_ ? clock_() / TimeStepMs : 0; }

    std::function<std::uint32_t()> clock_;
    bool enabled_ = true;
    std::string bytes_;
    // The time of the last record written to bytes_, in steps.
    std::uint32_t lastTime_ = 0;
    // The open run of ticks, not yet in bytes_.
    std::uint64_t runLength_ = 0;
    std::uint32_t runStart_ = 0;
};

// A number in 7-bit groups, low first, the top bit marking that more follow.
void appendVarint(std::string& into, std::uint64_t value);
void appendText(std::string& into, std::string_view text);

} // namespace plimtok
