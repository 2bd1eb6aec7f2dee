// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameState.h"

#include <QString>
#include <QStringList>

namespace plimtok::test {

// Boards in the game tests are lists of "row:cells", e.g. "13:..P*", with the
// cells written as in BoardText.h. Rows not listed are empty, and so are the
// cells missing at the right end of a row.
void setBoard(GameState& state, const QStringList& rows);

// Every cell in columns 0 to lastCol that differs from the expected board,
// one line each; empty when the board matches.
QString boardDifferences(const GameState& state, const QStringList& expectedRows,
                         int lastCol = BoardCols - 1);

} // namespace plimtok::test
