// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Game.h"
#include "GameSetUp.h"

namespace plimtok::bench {

// At level 7 a tick comes every 930 ms and a frame every 51 ms: one frame in
// 18 follows a tick.
constexpr int FramesPerTickAtLevel7 = 18;

// One tick of a game that keeps running: time never runs out, and a crash
// ends nothing.
inline void tickWithoutEnd(Game& game) {
    static const test::GameSetUp KeepRunning = test::GameSetUp().timeLeft(1000).running();
    KeepRunning.applyTo(game.state);
    game.BoardTick();
}

// A game of `level` after `ticks` ticks: the board full of what that level
// sends, so the figures are taken on the mix a player sees.
inline void playInto(Game& game, std::uint8_t level, int ticks) {
    test::GameSetUp().level(level).applyTo(game.state);
    game.StartGame();
    for (int i = 0; i < ticks; ++i)
        tickWithoutEnd(game);
    test::GameSetUp().running().applyTo(game.state);
}

} // namespace plimtok::bench
