// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayCheck.h"
#include "ResultColumn.h"
#include "ResultTable.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace plimtok {

// The results of a rating file, one row per result line in file order. The
// newest result, the file's last result line, stands out.
class ResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ResultsTableModel(QObject* parent = nullptr);

    // Shows these results instead (none: an empty table). A table of only
    // the file's first lines, shown while the rest is read, is not whole.
    void setTable(std::shared_ptr<const ResultTable> table, bool whole = true);
    const std::shared_ptr<const ResultTable>& table() const { return table_; }
    bool whole() const { return whole_; }

    // The row of the newest result, or -1 when there is none or the table
    // is not whole yet.
    int newestRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The column after the result's own, "Проверка": what the replay of each
    // line says, empty until its check is done (and for a line without one).
    static constexpr int ReplayStatusColumn = ResultColumnCount;
    // The statuses of the table shown come from the check of this
    // generation; a table set afresh takes none until told.
    void expectStatuses(std::uint64_t generation) { statusGeneration_ = generation; }
    // Statuses of some rows, from the check of `generation`; ignored when
    // they are of another check than the table shown expects.
    void setStatuses(std::uint64_t generation, const std::vector<int>& rows,
                     const std::vector<ReplayCheck>& checks);
    ReplayStatus status(int row) const;

  private:
    const ReplayCheck& checkOf(int row) const;

    std::shared_ptr<const ResultTable> table_;
    bool whole_ = true;
    // Only the rows that have a replay: most rows of a large file have none.
    std::unordered_map<int, ReplayCheck> checks_;
    std::uint64_t statusGeneration_ = 0; // none
};

} // namespace plimtok
