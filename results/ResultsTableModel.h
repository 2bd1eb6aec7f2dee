// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayCheck.h"
#include "ResultColumn.h"
#include "ResultTable.h"

#include <QAbstractTableModel>

#include <memory>
#include <unordered_map>

namespace plimtok {

// The results of a rating file, one row per result line in file order. The
// newest result the game saved stands out.
class ResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ResultsTableModel(QObject* parent = nullptr);

    // Shows these results instead (none: an empty table). A table of only
    // the file's first lines, shown while the rest is read, is not whole.
    void setTable(std::shared_ptr<const ResultTable> table, bool whole = true);
    const std::shared_ptr<const ResultTable>& table() const { return table_; }
    bool whole() const { return whole_; }

    // The row of the newest result the game saved, or -1 when there is none
    // or the table is not whole yet. Once the replays are checked, that is
    // the last result whose replay was checked: a line typed in after it
    // has none. Until then, and in a file no checked replay backs, it is
    // the last result of the file.
    int newestRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The column after the result's own, "Проверка": what the replay of each
    // line says, empty until its check is done (and for a line without one).
    static constexpr int ReplayStatusColumn = ResultColumnCount;
    // Statuses of some rows of `table`; ignored when another table is shown.
    void setStatuses(const ResultTable* table, const std::vector<int>& rows,
                     const std::vector<ReplayCheck>& checks);
    // Every status of `table` is known: the newest result is taken again.
    void setStatusesDone(const ResultTable* table);
    bool statusesDone() const { return statusesDone_; }
    ReplayStatus status(int row) const;
    // The status of a row and what did not match, if anything.
    const ReplayCheck& checkOf(int row) const;

  private:
    void newestChanged(int before);

    std::shared_ptr<const ResultTable> table_;
    bool whole_ = true;
    // Only the rows that have a replay: most rows of a large file have none.
    std::unordered_map<int, ReplayCheck> checks_;
    // The last row whose replay was checked, once every status is known.
    int lastChecked_ = -1;
    bool statusesDone_ = false;
};

} // namespace plimtok
