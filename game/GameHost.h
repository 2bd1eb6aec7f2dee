// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace plimtok {

// The few things the rules ask of the window. The main window implements it;
// tests implement it with a recorder. Any of these may throw PlatformError
// (a picture that cannot be read, a rating file that cannot be written), which
// ends the rule that called it there.
class GameHost {
  public:
    virtual ~GameHost() = default;

    // The board tick's period in milliseconds.
    virtual void setTickInterval(std::uint32_t milliseconds) = 0;
    // Turns on the redraw, then the board tick; a timer that already runs
    // keeps its rhythm.
    virtual void startTimers() = 0;
    // Turns off both the redraw and the board tick.
    virtual void stopTimers() = 0;
    // A plain modal box with an OK button; returns when it is closed.
    virtual void showMessage(const std::string& text) = 0;
    // A modal OK/Cancel box; true for OK, false for Cancel or a closed box.
    virtual bool askOkCancel(const std::string& text, const std::string& caption) = 0;
    // Covers the board with the title picture of the current picture set.
    virtual void showTitle() = 0;
    // Takes the title (and any explosion) off the board.
    virtual void hideTitle() = 0;
    // Reads "boom.bmp" and draws it centred on the board's cell (row, col).
    virtual void drawExplosion(int row, int col) = 0;
    // The name dialog, modal; it may change PlayerName. Stops nothing.
    virtual void askPlayerName() = 0;
    // Appends the current result to the rating file.
    virtual void saveRating() = 0;
};

} // namespace plimtok
