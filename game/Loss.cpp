// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

namespace plimtok {

void Game::LoseGame() {
    host_.stopTimers();
    host_.showMessage(texts::LostMessage);
    const int penalty = state.Level + state.Score / 4;
    state.Score = static_cast<std::int16_t>(state.Score - penalty);
    if (state.Score < 0)
        state.Score = 0;
    host_.showTitle();
    state.GameOver = true;
}

void Game::CrashPlayer() {
    host_.stopTimers();
    // The explosion centres on the piece's cell.
    host_.drawExplosion(state.PlayerRow, state.PlayerCol);
    LoseGame();
}

} // namespace plimtok
