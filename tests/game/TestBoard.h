// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameSetUp.h"
#include "GameState.h"

#include <QMetaType>
#include <QString>

#include <string>
#include <vector>

namespace plimtok::test {

// A board as GameSetUp::board takes it, as a column of a Qt Test table.
using TextBoard = std::vector<std::string>;

// Every cell in columns 0 to lastCol that differs from the expected board,
// one line each; empty when the board matches.
QString boardDifferences(const GameState& state, const TextBoard& expectedRows,
                         int lastCol = BoardCols - 1);

} // namespace plimtok::test

Q_DECLARE_METATYPE(plimtok::test::TextBoard)
