// SPDX-License-Identifier: GPL-3.0-or-later
#include "OtherLinesModel.h"

namespace plimtok {

// Shows a shared, read-only table as a flat list. setTable swaps it inside a model reset, so views
// drop the indexes and rows of the old one, and rowCount and data read straight from it.
OtherLinesModel::OtherLinesModel(QObject* parent) : QAbstractListModel(parent) {}

void OtherLinesModel::setTable(std::shared_ptr<const ResultTable> table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int OtherLinesModel::rowCount(const QModelIndex& parent) const {
    // Rows of a list have no children, and without a table there are no rows.
    if (parent.isValid() || !table_)
        return 0;
    return static_cast<int>(table_->otherLines().size());
}

QVariant OtherLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto& line = table_->otherLines()[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return table_->text(line);
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Строка %1 файла").arg(line.fileLine + 1);
    return {};
}

} // namespace plimtok
