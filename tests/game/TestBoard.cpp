// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestBoard.h"

namespace plimtok::test {

QString boardDifferences(const GameState& state, const TextBoard& expectedRows, int lastCol) {
    GameState expected;
    GameSetUp().board(expectedRows).applyTo(expected);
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
