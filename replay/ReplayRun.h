// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Game.h"
#include "RecordReader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plimtok {

// What the rules held when the last save of a replay wrote its line.
struct SaveReached {
    std::string playerName;
    std::string passMark;
    std::int16_t score = 0;
    std::uint8_t level = 0;
    std::uint64_t stateHash = 0;
};

// Plays a recording through the rules, with no window and no timers: the
// boxes are answered, the names filled in and the failures raised as they
// were recorded. It stops at the save the recording ends with, when it runs
// out, or where the game takes a road the recording does not follow.
//
// A view, when given, is told what the window would have shown: the title,
// the explosion, the timers, and a short caption for every box and its answer
// (through showMessage, which must not block). Its failures change nothing.
class ReplayRun {
  public:
    explicit ReplayRun(std::string_view records, GameHost* view = nullptr);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    const GameState& state() const { return game_->state; }

    // One step: a single board tick, or any other event together with
    // everything that happened while the boxes it opened were open.
    void step();
    // Plays to the end, or until `stop` is set (looked at every few
    // microseconds of play).
    void runToEnd(const std::atomic<bool>* stop = nullptr);
    bool finished() const { return finished_; }
    // runToEnd returned because it was asked to stop.
    bool stopped() const { return stopped_; }

    // The recorded time of the next step, in milliseconds since start-up; a
    // tick inside a run comes one tick interval after the one before.
    std::uint32_t nextTimeMs() const;
    // Board ticks played so far.
    std::uint64_t ticksPlayed() const { return ticksPlayed_; }

    // Set once the save the recording ends with was reached.
    const std::optional<SaveReached>& save() const { return save_; }
    // Why the replay stopped before its save: empty when it did not.
    const std::string& divergence() const { return divergence_; }

    // The picture set the player last switched to, in the window's own
    // numbering; nothing before the first switch. The rules never see it.
    const std::optional<int>& pictureSet() const { return pictureSet_; }

  private:
    class Host;
    friend class Host;

    void tick(std::uint64_t ticksLeftInRun);
    void checkRunFitsItsTime(const Record& run);
    void dispatch(const Record& record);
    void runGuarded(std::uint64_t ticksLeftInRun, const auto& event);
    Record answerFor();
    void failIfRecorded(HostCall call);
    void caption(const std::string& text);
    [[noreturn]] void diverge(const std::string& why);

    // The reader reads from this copy, so a run outlives the text it was made from.
    std::string records_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Game> game_;
    GameHost* view_;
    // None when the recording could not be read from its start.
    std::unique_ptr<RecordReader> reader_;
    std::uint64_t ticksLeftAtTop_ = 0;
    std::uint32_t lastTickMs_ = 0;
    std::uint32_t tickInterval_ = 1000;
    std::uint64_t ticksPlayed_ = 0;
    // Ticks still to come in the run of each event being played, innermost
    // last: a box can only open on the last tick of its run.
    std::vector<std::uint64_t> ticksLeftInRuns_;
    std::optional<SaveReached> save_;
    std::optional<int> pictureSet_;
    std::string divergence_;
    bool finished_ = false;
    bool stopped_ = false;
};

} // namespace plimtok
