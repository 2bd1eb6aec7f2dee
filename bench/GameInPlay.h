#pragma once

#include "Game.h"

namespace plimtok::bench {

// A game of `level` after `ticks` ticks: the board full of what that level
// sends, so the figures are taken on the mix a player sees.
inline void playInto(Game& game, std::uint8_t level, int ticks)
{
    game.state.Level = level;
    game.SetupLevel(level);
    game.DealBoard();
    game.state.GameOver = false;
    for (int i = 0; i < ticks; ++i) {
        game.state.TimeLeft = 1000;
        game.BoardTick();
    }
    game.state.GameOver = false;
}

} // namespace plimtok::bench
