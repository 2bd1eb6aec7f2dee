// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameHost.h"
#include "ReplayRun.h"
#include "WatchedScene.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace plimtok {

// A moment of a replay a timeline marks.
struct TimelineMark {
    enum class Kind { GameStart, GameEnd, Save };
    Kind kind;
    std::uint32_t timeMs;
};

// A replay played to any moment of its recorded time, with what the game's
// window showed then (a WatchedScene). The rules play a step at a time, a box
// with everything that happened while it was open in one step; the scenes the
// step passes through wait, each with its recorded time, until the watched
// time reaches them. Seeking back plays the rules again from the start, with
// nothing drawn until the moment sought.
class ReplayPlayback : private GameHost, private ReplayObserver {
  public:
    explicit ReplayPlayback(std::string records);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Plays forward to `recordedMs` (an earlier time changes nothing).
    void playUntil(double recordedMs);
    // Plays to any moment, earlier ones included.
    void seek(double recordedMs);
    // Plays until `ticks` board ticks were played, and shows that moment.
    void playTicks(std::uint64_t ticks);

    // The watched time, in recorded milliseconds since start-up.
    double positionMs() const { return positionMs_; }
    // The recorded time of the first event: before it nothing happened.
    std::uint32_t startMs() const { return startMs_; }
    const WatchedScene& scene() const { return scene_; }
    // Counts the scene's changes, so a viewer sees when it changed.
    std::uint64_t sceneChanges() const { return sceneChanges_; }
    // The recorded time of the scene's next change; none after the last.
    std::optional<double> nextChangeMs() const;
    // Everything recorded has been played and shown.
    bool finished() const { return run_->finished() && pending_.empty(); }

    const ReplayRun& run() const { return *run_; }
    // The games' starts and ends and the save, of what was played so far.
    const std::vector<TimelineMark>& marks() const { return marks_; }

  private:
    struct TimedScene {
        std::uint32_t timeMs;
        WatchedScene scene;
    };

    void restart();
    void step();
    // Shows the scenes waiting up to the watched time.
    void showReached();
    // The scene as the step being played has left it, from now on.
    WatchedScene& changing();
    void frameIfRunning();
    void show(WatchedScene scene);
    void mark(TimelineMark::Kind kind);

    // GameHost: the window's calls, as the rules make them.
    void setTickInterval(std::uint32_t) override {}
    void startTimers() override;
    void stopTimers() override;
    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    void showTitle() override;
    void hideTitle() override;
    void drawExplosion(int row, int col) override;
    void askPlayerName() override {}
    void saveRating() override {}

    // ReplayObserver.
    void boxOpened() override;
    void boxClosed(const std::string& caption) override;
    void ticked() override;

    std::string records_;
    std::unique_ptr<ReplayRun> run_;
    WatchedScene scene_;
    std::uint64_t sceneChanges_ = 0;
    // The scenes a step passed through that the watched time has not reached.
    std::deque<TimedScene> pending_;
    // The caption slot of each open box, innermost last, while a step plays.
    std::vector<std::shared_ptr<std::string>> boxCaptions_;
    std::vector<TimelineMark> marks_;
    double positionMs_ = 0;
    std::uint32_t startMs_ = 0;
    bool gameOverBefore_ = true;
    // When the timers last stopped: where a game that ends has ended.
    std::uint32_t lastStopMs_ = 0;
};

} // namespace plimtok
