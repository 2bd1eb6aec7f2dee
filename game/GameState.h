// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CellCode.h"
#include "GameRandom.h"
#include "GameTexts.h"

#include <array>
#include <cstdint>
#include <string>

namespace plimtok {

// Everything the rules know, with the exact widths the game has always used:
// the wrap-around of each counter is part of how the game plays.
struct GameState {
    // Row by row: cell (r, c) is element 30 * r + c.
    std::array<std::uint8_t, BoardCells> Board{};

    std::int16_t Score = 0;
    std::uint8_t Level = 1;
    std::int32_t TimeLeft = 30;
    std::uint8_t StarsLeft = 0;
    std::int16_t PlayerCol = 0;
    std::int16_t PlayerRow = 0;
    // Set while no game is in progress; clear while one runs or is paused.
    bool GameOver = true;

    // UTF-8 texts.
    std::string PlayerName;
    std::string PassMark = texts::PassMarkNotPassed;

    GameRandom Random;
    // The code most recently drawn for the right edge.
    std::uint8_t SpawnValue = CellEmpty;

    std::uint8_t& cell(int row, int col) {
        return Board[static_cast<std::size_t>(row) * BoardCols + static_cast<std::size_t>(col)];
    }
    std::uint8_t cell(int row, int col) const {
        return Board[static_cast<std::size_t>(row) * BoardCols + static_cast<std::size_t>(col)];
    }
};

} // namespace plimtok
