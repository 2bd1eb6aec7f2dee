// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardDisplay.h"
#include "ReplayPlayback.h"
#include "WatchPace.h"
#include "WindowLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plimtok {

class TimelineSlider;

// Plays a replay on the game's own board display, laid out as the game's
// window is: the status column with its captions, the board, the title and
// the start arrow, the explosion; the pictures come from the game folder
// given, from the set the player had switched to. The replay has rules of its
// own that only the recording drives: no key pressed here reaches them. Boxes
// do not open; what they said and how they were answered shows as a caption
// below for as long as they were open.
//
// Below the board, a timeline over the recorded time with the games marked
// on it, the elapsed and total time, and the controls: pause (Space), seek
// 5 s (Left, Right), the previous and next game (Page Up, Page Down), the
// speed ×1, ×4, ×16 (1, 4, 6), and "skip waiting", on by default: a stretch
// where nothing moves passes in half a second.
class ReplayWatchWindow : public QWidget {
    Q_OBJECT
  public:
    // Real milliseconds from any fixed moment: what the pace follows.
    using RealClock = std::function<qint64()>;
    // How often a frame is shown, as often as the game redraws.
    static constexpr int FrameMs = 51;

    // `pictureFolder`: where the pictures are; empty, the current directory.
    // `clock`: none, a steady clock.
    explicit ReplayWatchWindow(const std::string& records, const std::string& pictureFolder = {},
                               RealClock clock = {}, QWidget* parent = nullptr);
    ~ReplayWatchWindow() override;

    // How many recorded milliseconds pass in one real one: 1, 4 or 16.
    void setSpeed(int speed);
    int speed() const { return pace_.speed(); }
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setSkipWaiting(bool skip);

    // One frame: the recorded time moves on by the real time since the last
    // frame at the chosen pace, and the board is drawn. The frame timer calls
    // it every FrameMs.
    void showNextFrame();

    // Plays forward to `recordedMs` and draws the board.
    void playUntil(double recordedMs);
    // Plays up to the tick that makes `ticks` ticks, and draws the board.
    void playTicks(std::uint64_t ticks);
    // Shows any moment, earlier ones included.
    void seek(double recordedMs);
    void seekBy(double recordedMs);
    void nextGame();
    void previousGame();

    const ReplayRun& run() const { return playback_->run(); }
    const ReplayPlayback& playback() const { return *playback_; }
    double positionMs() const { return playback_->positionMs(); }
    // The recorded time of the replay's last event.
    double endMs() const { return endMs_; }
    // "12:31 / 25:04": the watched and the whole recorded time.
    QString timeText() const;

    MainWindowParts parts;
    PictureView* boardView;
    PictureView* titleView;
    QLabel* caption;
    QLabel* timeLabel;
    TimelineSlider* timeline;
    QPushButton* pauseButton;
    QCheckBox* skipWaiting;

  private:
    QWidget* makeControls();
    void addKeys();
    void draw();
    void showPosition();

    std::unique_ptr<ReplayPlayback> playback_;
    std::unique_ptr<BoardDisplay> display_;
    std::vector<TimelineMark> marks_;
    double endMs_ = 0;
    RealClock clock_;
    qint64 lastFrameRealMs_ = 0;
    WatchPace pace_;
    std::uint64_t paceSceneChanges_ = 0;
    QTimer frames_;
    bool paused_ = false;
    std::vector<QPushButton*> speedButtons_;

    // What the board display shows now, so a frame changes only what changed.
    bool titleUp_ = false;
    int titleSetShown_ = -1;
    std::optional<WatchedScene::Cell> explosionShown_;
};

} // namespace plimtok
