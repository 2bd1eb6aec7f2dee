// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultTable.h"

#include <QAbstractListModel>

#include <memory>

namespace plimtok {

// The lines of a rating file that are not results (a heading, a note), in
// file order, as they stand.
class OtherLinesModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit OtherLinesModel(QObject* parent = nullptr);

    void setTable(std::shared_ptr<const ResultTable> table);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    std::shared_ptr<const ResultTable> table_;
};

} // namespace plimtok
