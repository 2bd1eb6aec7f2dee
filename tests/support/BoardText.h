// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameState.h"

#include <stdexcept>
#include <string>

namespace plimtok::test {

// Boards written as text, one character a cell: '.' empty, 'P' the piece,
// 'E' enemy, '|' shot, '*' star; 'p' is where the piece stands when its
// cell has been cleared, an empty cell. Plain C++, so the benchmarks can
// use it too.

// The character a cell is written as.
inline char cellChar(std::uint8_t code) {
    switch (code) {
    case CellEmpty:
        return '.';
    case CellPlayer:
        return 'P';
    case CellEnemy:
        return 'E';
    case CellShot:
        return '|';
    case CellStar:
        return '*';
    default:
        return '?';
    }
}

// The cell a character stands for.
inline std::uint8_t cellCode(char ch) {
    switch (ch) {
    case '.':
    case 'p':
        return CellEmpty;
    case 'P':
        return CellPlayer;
    case 'E':
        return CellEnemy;
    case '|':
        return CellShot;
    case '*':
        return CellStar;
    default:
        throw std::invalid_argument(std::string("no cell is written as ") + ch);
    }
}

// A row of up to 30 cells; missing cells at the right are empty.
inline void setRow(GameState& state, int row, const std::string& cells) {
    if (cells.size() > BoardCols)
        throw std::invalid_argument("a row holds 30 cells");
    for (int col = 0; col < BoardCols; ++col)
        state.cell(row, col) =
            col < static_cast<int>(cells.size()) ? cellCode(cells[col]) : std::uint8_t{CellEmpty};
}

inline std::string rowText(const GameState& state, int row) {
    std::string text;
    for (int col = 0; col < BoardCols; ++col)
        text += cellChar(state.cell(row, col));
    return text;
}

} // namespace plimtok::test
