// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardText.h"

#include <stdexcept>

namespace plimtok::test {

// Turns board cells into characters and back, so tests can write and compare rows as text. The two
// switches mirror each other for the five known codes, but any other code becomes '?', which
// cellCode refuses.
char cellChar(std::uint8_t code) {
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

std::uint8_t cellCode(char ch) {
    switch (ch) {
    case '.':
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

void setRow(GameState& state, int row, const std::string& cells) {
    if (cells.size() > BoardCols)
        throw std::invalid_argument("a row holds 30 cells");
    // Writes every column, so "..P" also empties those from 3 on. A character cellCode refuses
    // throws midway, with the cells to its left already changed.
    for (int col = 0; col < BoardCols; ++col)
        state.cell(row, col) =
            col < static_cast<int>(cells.size()) ? cellCode(cells[col]) : std::uint8_t{CellEmpty};
}

std::string rowText(const GameState& state, int row) {
    std::string text;
    for (int col = 0; col < BoardCols; ++col)
        text += cellChar(state.cell(row, col));
    return text;
}

} // namespace plimtok::test
