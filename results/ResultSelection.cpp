// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultSelection.h"

#include "ResultsTableModel.h"
#include "ResultsViewModel.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace plimtok {

ResultSelection::ResultSelection(QTableView& table, const ResultsTableModel& fileResults,
                                 const ResultsViewModel& shownResults)
    : table_(table), fileResults_(fileResults), shownResults_(shownResults) {}

void ResultSelection::remember() {
    const QModelIndex current = table_.selectionModel()->currentIndex();
    if (!current.isValid() || !table_.selectionModel()->isRowSelected(current.row())) {
        selected_.reset();
        return;
    }
    selected_ = identityOfSourceRow(shownResults_.sourceRowAt(current.row()));
}

void ResultSelection::restore(bool scrollToNewest) {
    const int selectedRow = selected_ ? shownResults_.rowOfSource(sourceRowOf(*selected_)) : -1;
    if (selectedRow >= 0) {
        const QModelIndex index = shownResults_.index(selectedRow, 0);
        table_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    }
    const int newestRow = shownResults_.rowOfSource(fileResults_.newestRow());
    // With nothing chosen, the newest result is the current, selected row,
    // so a screen reader says it too, not only the highlight.
    if (selectedRow < 0 && scrollToNewest && newestRow >= 0)
        table_.selectionModel()->setCurrentIndex(shownResults_.index(newestRow, 0),
                                                 QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    const int shownRow = (scrollToNewest || selectedRow < 0) ? newestRow : selectedRow;
    if (shownRow >= 0)
        table_.scrollTo(shownResults_.index(shownRow, 0), QAbstractItemView::PositionAtCenter);
}

bool ResultSelection::noteNewest() {
    const std::optional<ResultIdentity> newestBefore = newest_;
    newest_ = identityOfSourceRow(fileResults_.newestRow());
    return newest_ && newest_ != newestBefore;
}

std::optional<ResultSelection::ResultIdentity>
ResultSelection::identityOfSourceRow(int sourceRow) const {
    const auto& table = fileResults_.table();
    if (!table || sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= table->results().size())
        return std::nullopt;
    const ResultTable::Result& result = table->results()[static_cast<std::size_t>(sourceRow)];
    return ResultIdentity{std::string(table->nameUtf8(result.nameId)),
                          std::string(table->dateUtf8(result)), result.score, result.level,
                          result.passed};
}

// The last result with the same fields: lines saved again later are newer.
int ResultSelection::sourceRowOf(const ResultIdentity& identity) const {
    const auto& table = fileResults_.table();
    if (!table)
        return -1;
    const auto& results = table->results();
    for (std::size_t row = results.size(); row-- > 0;) {
        const ResultTable::Result& result = results[row];
        if (result.score == identity.score && result.level == identity.level &&
            result.passed == identity.passed && table->dateUtf8(result) == identity.dateText &&
            table->nameUtf8(result.nameId) == identity.name)
            return static_cast<int>(row);
    }
    return -1;
}

} // namespace plimtok
