// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestBoard.h"

#include "BoardText.h"

#include <stdexcept>

namespace plimtok::test {

namespace {

// Turns the row texts of the tests into board cells, for setting up a state and for comparing one.
// Both public functions parse through boardFromRows, so a start and an expected board follow the
// same rules. A malformed entry throws before the state under test is touched.
GameState boardFromRows(const QStringList& rows) {
    GameState board;
    for (const QString& entry : rows) {
        const qsizetype colon = entry.indexOf(':');
        bool isNumber = false;
        const int row = entry.left(colon).toInt(&isNumber);
        // Without a colon, left(-1) returns the whole entry, so "13" alone would pass as a row
        // number; the colon needs its own condition.
        if (colon < 0 || !isNumber || row < 0 || row >= BoardRows)
            throw std::invalid_argument("a board row is written as \"row:cells\"");
        setRow(board, row, entry.mid(colon + 1).toStdString());
    }
    return board;
}

} // namespace

void setBoard(GameState& state, const QStringList& rows) {
    // Only the cells are copied; position, counters and random seed stay as they are.
    state.Board = boardFromRows(rows).Board;
}

QString boardDifferences(const GameState& state, const QStringList& expectedRows, int lastCol) {
    const GameState expected = boardFromRows(expectedRows);
    QString differences;
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col <= lastCol; ++col) {
            if (state.cell(row, col) == expected.cell(row, col))
                continue;
            differences += QStringLiteral("(%1,%2) holds '%3', expected '%4'\n")
                               .arg(row)
                               .arg(col)
                               .arg(cellChar(state.cell(row, col)))
                               .arg(cellChar(expected.cell(row, col)));
        }
    }
    return differences;
}

} // namespace plimtok::test
