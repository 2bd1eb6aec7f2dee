// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultColumn.h"
#include "ResultTable.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <vector>

namespace plimtok {

// How the player looks at the results: the column they are sorted by, the
// text names are searched for, and whether only each player's best shows.
struct ResultView {
    ResultColumn sortColumn = ResultColumn::Score;
    Qt::SortOrder sortOrder = Qt::DescendingOrder; // the best score first
    QString nameFilter;                            // part of a name, any case
    bool bestOnly = false;
};

// The rows (indexes into table.results()) to show, in the order to show
// them. Rows equal in the sorted column go by score, best first, then the
// newer first. Numbers sort as numbers; dates as dates where they were read
// as dates, before the texts that were not, which sort among themselves as
// text; names in the user's alphabetical order.
//
// Rows are placed by counting sorts over their small keys (scores, levels,
// the names' alphabetical places), and dates as plain integers, so two
// million rows sort in a few passes over arrays of integers.
std::vector<std::uint32_t> orderResults(const ResultTable& table, const ResultView& view);

// A player's best result: the highest score, then the highest level, then
// the newest.
bool isBetterResult(const ResultTable::Result& a, std::uint32_t rowA, const ResultTable::Result& b,
                    std::uint32_t rowB);

} // namespace plimtok
