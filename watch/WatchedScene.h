// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameState.h"
#include "PictureSet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plimtok {

// What the game's window showed at one moment of a replay: the board of the
// last frame it drew, the title over it or not, the explosion, and the boxes
// open over it.
struct WatchedScene {
    struct Cell {
        int row = 0;
        int col = 0;
        bool operator==(const Cell&) const = default;
    };

    // The rules' state the last frame drew: frames are drawn only while the
    // game's timers run, so a board stopped by a crash or a box stays as the
    // player last saw it.
    GameState board;
    bool framesRunning = false;
    bool titleShown = true;
    // The set the title was read from when it was shown, and the one the
    // frames draw the cells from.
    int titleSet = StandardGraphics;
    int cellSet = StandardGraphics;
    std::optional<Cell> explosion;
    // The boxes open, innermost last: each one's caption, filled in when the
    // box is answered (the answer is part of it).
    std::vector<std::shared_ptr<const std::string>> openBoxes;
    // The message of the last error box, shown until the next frame.
    std::string failure;

    // The caption below the board: the innermost open box, else the error.
    std::string caption() const {
        if (!openBoxes.empty() && openBoxes.back())
            return *openBoxes.back();
        return failure;
    }
    // Nothing on the board moves: the title shows, or no frames are drawn
    // (the game paused, or stopped under a box). A box over a running game
    // leaves it moving.
    bool still() const { return !framesRunning || titleShown; }
};

} // namespace plimtok
