// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsClipboard.h"

#include "ResultsTableModel.h"
#include "ResultsTsv.h"
#include "ResultsViewModel.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace plimtok {

// Maps the rows selected in the view to rows of the loaded table through shownResults, then sets
// their text on the clipboard.
void copySelectedResults(const QTableView& table, const ResultsViewModel& shownResults,
                         const ResultsTableModel& fileResults) {
    const auto& results = fileResults.table();
    if (!results)
        return;
    QModelIndexList rows = table.selectionModel()->selectedRows();
    // Qt promises no order for selectedRows, so the sort runs on shown row numbers, before the
    // mapping replaces them.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::uint32_t> sourceRows;
    sourceRows.reserve(static_cast<std::size_t>(rows.size()));
    for (const QModelIndex& row : rows)
        sourceRows.push_back(static_cast<std::uint32_t>(shownResults.sourceRowAt(row.row())));
    // With nothing selected, the clipboard keeps what it already holds.
    if (sourceRows.empty())
        return;
    QApplication::clipboard()->setText(resultRowsAsTsv(*results, sourceRows));
}

} // namespace plimtok
