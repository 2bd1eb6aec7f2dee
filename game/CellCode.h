// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace plimtok {

// What one cell of the board holds. Code 4 was never used by the game.
enum CellCode : std::uint8_t {
    CellEmpty = 0,
    CellPlayer = 1,
    CellEnemy = 2,
    CellShot = 3,
    CellStar = 5,
};

inline constexpr int BoardRows = 20;
inline constexpr int BoardCols = 30;
inline constexpr int BoardCells = BoardRows * BoardCols;

// The piece never enters the last column, where new cells scroll in.
inline constexpr int PlayerMaxCol = BoardCols - 2;
inline constexpr int PlayerMaxRow = BoardRows - 1;

} // namespace plimtok
