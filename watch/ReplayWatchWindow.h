// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardDisplay.h"
#include "GameHost.h"
#include "ReplayRun.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace plimtok {

// Plays a replay at the pace it was recorded, on the game's own board
// display: the cell pictures and the title are read from the current folder
// as the game reads them, from the picture set the player had switched to.
// The replay has rules of its own that only the recording drives: no key
// pressed here reaches them. Boxes do not open; what they said and how they
// were answered shows as a caption below.
class ReplayWatchWindow : public QWidget, private GameHost {
    Q_OBJECT
  public:
    explicit ReplayWatchWindow(const std::string& records, QWidget* parent = nullptr);
    ~ReplayWatchWindow() override;

    // How many recorded milliseconds pass in one real one: 1, 4 or 16.
    void setSpeed(int speed);
    int speed() const { return speed_; }
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Plays everything recorded up to `recordedMs` and draws the board.
    void playUntil(double recordedMs);
    // Plays up to the tick that makes `ticks` ticks, and draws the board.
    void playTicks(std::uint64_t ticks);

    const ReplayRun& run() const { return *run_; }
    PictureView* boardView;
    PictureView* titleView;
    QLabel* caption;
    QPushButton* pauseButton;

  private:
    void advance();
    // Shows the picture set the player had switched to by this point.
    void followPictureSet();
    void draw();

    // GameHost: what the replay shows.
    void setTickInterval(std::uint32_t) override {}
    void startTimers() override {}
    void stopTimers() override {}
    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string&, const std::string&) override { return false; }
    void showTitle() override;
    void hideTitle() override;
    void drawExplosion(int row, int col) override;
    void askPlayerName() override {}
    void saveRating() override {}

    std::unique_ptr<ReplayRun> run_;
    std::unique_ptr<BoardDisplay> display_;
    QTimer pace_;
    QElapsedTimer sinceLastAdvance_;
    double recordedMs_ = 0;
    int speed_ = 1;
    bool paused_ = false;
};

} // namespace plimtok
