// SPDX-License-Identifier: GPL-3.0-or-later
#include "RedrawOrPause.h"

#include "BoardDisplay.h"
#include "Game.h"
#include "MessageBoxes.h"
#include "PlatformError.h"

namespace plimtok {

bool redrawOrPause(BoardDisplay& display, GameHost& host, Game& game) {
    try {
        display.drawFrame(game.state);
        return true;
    } catch (const PlatformError& error) {
        // Stopped before the box: behind a modal box the board would tick on.
        host.stopTimers();
        MessageBoxes::showError(QString::fromUtf8(error.what()));
        game.pauseGame();
        return false;
    }
}

} // namespace plimtok
