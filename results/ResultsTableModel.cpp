// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsTableModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace plimtok {

namespace {

// The newest result: dark text on a pale gold, readable in light and dark
// themes alike since both colours are set.
const QColor NewestBackground(255, 236, 150);
const QColor NewestText(0, 0, 0);

} // namespace

ResultsTableModel::ResultsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Drops all that was known of the old table along with it: checks_ and lastChecked_ go by row
// number and would mark unrelated rows of the new one. It happens between beginResetModel and
// endResetModel, so a view never sees new rows with old statuses.
void ResultsTableModel::setTable(std::shared_ptr<const ResultTable> table, bool whole) {
    beginResetModel();
    table_ = std::move(table);
    whole_ = whole;
    checks_.clear();
    lastChecked_ = -1;
    statusesDone_ = false;
    endResetModel();
}

// Takes newestRow() before and after the change and repaints only when it moved. With ten rows and
// row 7 the last one whose status is Checked, the newest goes from row 9, the last of the file, to
// row 7. Other statuses do not count, and with none Checked nothing moves.
void ResultsTableModel::setStatusesDone(const ResultTable* table) {
    if (table != table_.get())
        return;
    const int before = newestRow();
    statusesDone_ = true;
    lastChecked_ = -1;
    // checks_ is unordered, so the highest row needs a full pass.
    for (const auto& [row, check] : checks_)
        if (check.status == ReplayStatus::Checked)
            lastChecked_ = std::max(lastChecked_, row);
    if (newestRow() != before)
        newestChanged(before);
}

void ResultsTableModel::newestChanged(int before) {
    const QList<int> roles{Qt::FontRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::ToolTipRole};
    // Both the row that loses the highlight and the one that gains it; -1 stands for no such row.
    for (const int row : {before, newestRow()})
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, ReplayStatusColumn), roles);
}

// The checks run parallel to the rows and must be at least as many.
void ResultsTableModel::setStatuses(const ResultTable* table, const std::vector<int>& rows,
                                    const std::vector<ReplayCheck>& checks) {
    if (table != table_.get() || rows.empty())
        return;
    int first = rows.front();
    int last = rows.front();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        checks_[rows[i]] = checks[i];
        first = std::min(first, rows[i]);
        last = std::max(last, rows[i]);
    }
    // One signal for the whole batch: rows 12, 3 and 900 announce 3 to 900, which also covers rows
    // in between that did not change.
    emit dataChanged(index(first, ReplayStatusColumn), index(last, ReplayStatusColumn),
                     {Qt::DisplayRole, Qt::ToolTipRole});
}

ReplayStatus ResultsTableModel::status(int row) const {
    return checkOf(row).status;
}

const ReplayCheck& ResultsTableModel::checkOf(int row) const {
    // Shared by the rows without an entry, so a reference can be returned; one to a stored check
    // lasts until setTable clears checks_.
    static const ReplayCheck NoReplay;
    const auto found = checks_.find(row);
    return found == checks_.end() ? NoReplay : found->second;
}

int ResultsTableModel::newestRow() const {
    if (!whole_)
        return -1;
    // An empty table gives 0 - 1 = -1, which also means no newest row.
    return lastChecked_ >= 0 ? lastChecked_ : rowCount() - 1;
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !table_)
        return 0;
    return static_cast<int>(table_->results().size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ResultColumnCount + 1;
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !table_ || index.row() >= rowCount())
        return {};
    const auto column = static_cast<ResultColumn>(index.column());
    const ResultTable::Result& result = table_->results()[static_cast<std::size_t>(index.row())];
    const bool newest = index.row() == newestRow();
    const bool statusColumn = index.column() == ReplayStatusColumn;
    // Goes before the switch, so on the newest row a reason from the check wins over the
    // newest-result hint.
    if (statusColumn && role == Qt::ToolTipRole && !checkOf(index.row()).reason.empty())
        return QString::fromStdString(checkOf(index.row()).reason);
    switch (role) {
    case Qt::DisplayRole:
        if (statusColumn)
            return QString::fromStdString(statusWord(checkOf(index.row()).status));
        return resultCellText(*table_, result, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (isNumberColumn(column) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
        if (newest) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        return newest ? QVariant(QBrush(NewestBackground)) : QVariant();
    case Qt::ForegroundRole:
        return newest ? QVariant(QBrush(NewestText)) : QVariant();
    case Qt::ToolTipRole:
        return newest ? QVariant(QStringLiteral("Последний сохранённый результат")) : QVariant();
    default:
        return {};
    }
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Handled first: this section equals ResultColumnCount, so the range test below would pass it
    // to the base class.
    if (orientation == Qt::Horizontal && section == ReplayStatusColumn && role == Qt::DisplayRole)
        return QStringLiteral("Проверка");
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return resultColumnTitle(static_cast<ResultColumn>(section));
    return {};
}

} // namespace plimtok
