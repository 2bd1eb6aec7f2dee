// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardDisplay.h"
#include "Game.h"
#include "GameHost.h"
#include "GameTimer.h"
#include "NameDialog.h"

namespace plimtok {

// What the rules reach of the main window: its two timers, the board
// display, the message boxes, the name dialog and the rating file.
class WindowHost : public GameHost {
  public:
    // Where the game's files live: the pictures and "Rating.dat" are read
    // from the current directory by their bare names.
    static constexpr const char* RatingFileName = "Rating.dat";

    struct Timers {
        GameTimer& redraw;
        GameTimer& tick;
    };

    // `game` is read when the title is hidden over a new board and when a
    // result is saved (its line, and the replay kept beside it).
    WindowHost(Timers timers, BoardDisplay& display, NameDialog& nameDialog, const Game& game);

    void setTickInterval(std::uint32_t milliseconds) override;
    void startTimers() override;
    void stopTimers() override;
    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string& text, const std::string& caption) override;
    void showTitle() override;
    void hideTitle() override;
    void drawExplosion(int row, int col) override;
    void askPlayerName() override;
    void saveRating() override;

  private:
    Timers timers_;
    BoardDisplay& display_;
    NameDialog& nameDialog_;
    const Game& game_;
};

} // namespace plimtok
