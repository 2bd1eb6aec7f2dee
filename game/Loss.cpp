#include "Game.h"

namespace plimtok {

void Game::LoseGame()
{
    host_.stopTimers();
    host_.showMessage(texts::LostMessage);
    const int penalty = state.Level + state.Score / 4;
    state.Score = static_cast<std::int16_t>(state.Score - penalty);
    if (state.Score < 0)
        state.Score = 0;
    host_.showTitle();
    state.GameOver = true;
}

void Game::CrashPlayer()
{
    host_.stopTimers();
    // Drawn 30 pixels left of and above the piece's cell, so a 90 x 90
    // explosion is centred on it. The board starts 80 pixels from the left.
    host_.drawExplosion(30 * state.PlayerCol + 50, 30 * state.PlayerRow - 30);
    LoseGame();
}

} // namespace plimtok
