// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultOrder.h"
#include "ResultsTableModel.h"

#include <QAbstractProxyModel>

#include <cstdint>
#include <vector>

namespace plimtok {

// The results as the player looks at them: sorted, searched by name and,
// if asked, each player's best only. A sort and filter proxy over
// ResultsTableModel that keeps its own order of source rows (see
// OrderResults), since a general proxy comparing model indexes takes
// seconds over two million rows.
//
// Every change of the order or of the rows shown resets the model; the
// window puts the selection back.
class ResultsViewModel : public QAbstractProxyModel {
    Q_OBJECT
  public:
    explicit ResultsViewModel(ResultsTableModel* results, QObject* parent = nullptr);

    const ResultView& view() const { return view_; }
    void setNameFilter(const QString& text);
    void setBestOnly(bool bestOnly);

    // The shown row of a source row, or -1 when it is not shown.
    int rowOfSource(int sourceRow) const;
    int sourceRowAt(int row) const {
        return static_cast<int>(order_[static_cast<std::size_t>(row)]);
    }

    // By a result's column, or by the replay's status ("проверен" first in
    // ascending order, results without a replay last), the best score
    // first among equal statuses.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool sortedByReplayStatus() const { return byReplayStatus_; }
    // Sorts again when the rows go by the replay's status, which the
    // checks fill in after the rows are shown.
    void replayStatusesChanged();
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

  signals:
    // After every reset of the rows shown.
    void reordered();

  private:
    void reorder();

    ResultsTableModel* results_;
    ResultView view_;
    bool byReplayStatus_ = false;
    Qt::SortOrder statusOrder_ = Qt::AscendingOrder;
    std::vector<std::uint32_t> order_;     // source rows as shown
    std::vector<std::int32_t> shownRowOf_; // by source row; -1 when hidden
};

} // namespace plimtok
