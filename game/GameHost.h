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
    // Turns off both the redraw and the board tick.
    virtual void stopTimers() = 0;
    // A plain modal box with an OK button; returns when it is closed.
    virtual void showMessage(const std::string& text) = 0;
    // A modal OK/Cancel box; true for OK, false for Cancel or a closed box.
    virtual bool askOkCancel(const std::string& text, const std::string& caption) = 0;
    // Covers the board with the title picture of the current picture set.
    virtual void showTitle() = 0;
    // Reads "boom.bmp" and draws it with its top-left corner at (x, y) of
    // the window's client area.
    virtual void drawExplosion(int x, int y) = 0;
    // Appends the current result to the rating file.
    virtual void saveRating() = 0;
};

} // namespace plimtok
