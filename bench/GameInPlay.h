// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Game.h"

namespace plimtok::bench {

// At level 7 a tick comes every 930 ms and a frame every 51 ms: one frame in
// 18 follows a tick.
constexpr int FramesPerTickAtLevel7 = 18;

// One tick of a game that keeps running: time never runs out, and a crash
// ends nothing.
inline void tickWithoutEnd(Game& game) {
    game.state.TimeLeft = 1000;
    game.state.GameOver = false;
    game.BoardTick();
}

// A game of `level` after `ticks` ticks: the board full of what that level
// sends, so the figures are taken on the mix a player sees.
inline void playInto(Game& game, std::uint8_t level, int ticks) {
    game.state.Level = level;
    game.StartGame();
    for (int i = 0; i < ticks; ++i)
        tickWithoutEnd(game);
    game.state.GameOver = false;
}

} // namespace plimtok::bench
