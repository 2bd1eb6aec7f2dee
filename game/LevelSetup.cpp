// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

namespace plimtok {

namespace {
// Faster levels tick every 10 ms: below that the interval would reach zero
// and then wrap to weeks, freezing the board.
constexpr unsigned FastestLevel = 99;
} // namespace

std::uint32_t Game::TickIntervalForLevel(unsigned level) {
    if (level >= FastestLevel)
        level = FastestLevel;
    return 1000u - 10u * level;
}

void Game::SetupLevel(std::uint8_t level) {
    state.StarsLeft = static_cast<std::uint8_t>(2 * level + 30);
    if (level > 50)
        state.StarsLeft = 130;
    state.TimeLeft = level * level + 60;
    host_.setTickInterval(TickIntervalForLevel(level));
}

void Game::DealBoard() {
    state.Board.fill(CellEmpty);
    for (int i = 0; i < state.StarsLeft / 4; ++i) {
        const int col = static_cast<int>(state.Random.random(BoardCols));
        const int row = static_cast<int>(state.Random.random(BoardRows));
        state.cell(row, col) = CellStar;
    }
    state.PlayerRow = static_cast<std::int16_t>(state.Random.random(BoardRows));
    state.PlayerCol = static_cast<std::int16_t>(state.Random.random(5));
    state.cell(state.PlayerRow, state.PlayerCol) = CellPlayer;
}

} // namespace plimtok
