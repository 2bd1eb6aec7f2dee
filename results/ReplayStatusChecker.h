// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayCheck.h"
#include "ReplayFolder.h"
#include "ResultTable.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plimtok {

// The rating line a result stands for, as the game wrote it.
std::string resultLineText(const ResultTable& table, const ResultTable::Result& result);

// Checks every result of a table against its replay on threads of its own,
// so the window never waits for it, and hands the statuses over in batches
// as they finish. Only results that have a replay get a status: most lines
// of a large file have none, and cost one look-up of their date. The signals are emitted from those
// threads: connect them to objects of the window's thread (queued), never directly. A new table
// stops the checks of the old one.
class ReplayStatusChecker : public QObject {
    Q_OBJECT
  public:
    explicit ReplayStatusChecker(std::string replayFolder, QObject* parent = nullptr);
    ~ReplayStatusChecker() override;

    void check(const std::shared_ptr<const ResultTable>& table);

  signals:
    // Statuses of some rows of `table`: checks[i] for the row rows[i].
    void checked(const ResultTable* table, const std::vector<int>& rows,
                 const std::vector<ReplayCheck>& checks);
    // Every row of `table` has its status.
    void finished(const ResultTable* table);

  private:
    void stop();
    void checkTable(const std::shared_ptr<const ResultTable>& table, std::size_t workers);
    void checkRows(const std::shared_ptr<const ResultTable>& table, ReplayFinder replays,
                   const std::vector<int>& rows, std::size_t first, std::size_t step);

    std::string replayFolder_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> workersLeft_{0};
    std::thread coordinator_;
    std::vector<std::thread> workers_; // started by the coordinator
};

} // namespace plimtok
