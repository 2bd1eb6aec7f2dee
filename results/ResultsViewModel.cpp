// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsViewModel.h"

#include <algorithm>

namespace plimtok {

// Shows the results model filtered and sorted without moving its rows. order_ lists the source row
// behind each shown row, and shownRowOf_ is its inverse, with -1 for a hidden row. A new filter,
// sort or source table rebuilds both in reorder, inside a model reset so that views hold no stale
// indexes, and then emits reordered. Changed statuses rebuild them only while the rows are sorted
// by status.
ResultsViewModel::ResultsViewModel(ResultsTableModel* results, QObject* parent)
    : QAbstractProxyModel(parent), results_(results) {
    setSourceModel(results);
    connect(results, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // Statuses come in while the rows stand in another order: the column is
    // repainted whole.
    connect(results, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // With no rows shown, index(0, ...) would be invalid and there is nothing to
                // repaint.
                if (rowCount() > 0)
                    emit dataChanged(index(0, topLeft.column()),
                                     index(rowCount() - 1, bottomRight.column()));
            });
    connect(results, &QAbstractItemModel::modelReset, this, [this] {
        // Rebuilt before the reset ends, because views ask for rows and cells as soon as it does.
        reorder();
        endResetModel();
        emit reordered();
    });
    reorder();
}

void ResultsViewModel::setNameFilter(const QString& text) {
    // A reset makes views drop their selection, so unchanged text must not cause one.
    if (text == view_.nameFilter)
        return;
    beginResetModel();
    view_.nameFilter = text;
    reorder();
    endResetModel();
    emit reordered();
}

void ResultsViewModel::setBestOnly(bool bestOnly) {
    if (bestOnly == view_.bestOnly)
        return;
    beginResetModel();
    view_.bestOnly = bestOnly;
    reorder();
    endResetModel();
    emit reordered();
}

void ResultsViewModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column > ResultsTableModel::ReplayStatusColumn)
        return;
    beginResetModel();
    byReplayStatus_ = column == ResultsTableModel::ReplayStatusColumn;
    if (byReplayStatus_) {
        statusOrder_ = order;
        // orderResults knows nothing of statuses: it puts the best scores first, and reorder then
        // sorts that list by status.
        view_.sortColumn = ResultColumn::Score;
        view_.sortOrder = Qt::DescendingOrder;
    } else {
        view_.sortColumn = static_cast<ResultColumn>(column);
        view_.sortOrder = order;
    }
    reorder();
    endResetModel();
    emit reordered();
}

void ResultsViewModel::replayStatusesChanged() {
    // In any other order a status moves no row, and the forwarded dataChanged repaints the column.
    if (!byReplayStatus_)
        return;
    beginResetModel();
    reorder();
    endResetModel();
    emit reordered();
}

void ResultsViewModel::reorder() {
    const auto& table = results_->table();
    // Cleared before the null test, so that without a table the model has no rows.
    order_.clear();
    shownRowOf_.clear();
    if (!table)
        return;
    order_ = orderResults(*table, view_);
    if (byReplayStatus_) {
        // The statuses in the order the enumeration lists them: checked,
        // not matching, other format, other rules, none.
        const auto rank = [this](std::uint32_t row) {
            return static_cast<int>(results_->status(static_cast<int>(row)));
        };
        // The stable sort keeps rows of equal status by falling score. Descending compares with >
        // instead of reversing the list, which would put the lowest scores first within a status.
        if (statusOrder_ == Qt::AscendingOrder)
            std::stable_sort(order_.begin(), order_.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return rank(a) < rank(b); });
        else
            std::stable_sort(order_.begin(), order_.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return rank(a) > rank(b); });
    }
    // Sized by all results, not just the shown ones: with four results and order_ {3, 0} it
    // becomes {1, -1, -1, 0}.
    shownRowOf_.assign(table->results().size(), -1);
    for (std::size_t row = 0; row < order_.size(); ++row)
        shownRowOf_[order_[row]] = static_cast<std::int32_t>(row);
}

int ResultsViewModel::rowOfSource(int sourceRow) const {
    if (sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= shownRowOf_.size())
        return -1;
    return shownRowOf_[static_cast<std::size_t>(sourceRow)];
}

QModelIndex ResultsViewModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.row() >= rowCount())
        return {};
    return results_->index(sourceRowAt(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ResultsViewModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    // A source row that the filter hides has no place here, so it maps to an invalid index.
    const int row = rowOfSource(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QModelIndex ResultsViewModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    // Row and column are enough to find a cell in a flat table, so the index carries no pointer.
    return createIndex(row, column);
}

QModelIndex ResultsViewModel::parent(const QModelIndex&) const {
    return {};
}

int ResultsViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ResultsViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : results_->columnCount();
}

} // namespace plimtok
