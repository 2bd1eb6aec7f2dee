// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultTable.h"

#include <QString>

namespace plimtok {

// The table's columns, in the order shown. A new column goes before Count,
// with its title and its text below and its order in ResultOrder.
enum class ResultColumn { Name, Date, PassMark, Score, Level, Count };

constexpr int ResultColumnCount = static_cast<int>(ResultColumn::Count);

QString resultColumnTitle(ResultColumn column);

// What a cell shows, as the game wrote it.
QString resultCellText(const ResultTable& table, const ResultTable::Result& result,
                       ResultColumn column);

// Numbers sit at the right of their cells.
bool isNumberColumn(ResultColumn column);

} // namespace plimtok
