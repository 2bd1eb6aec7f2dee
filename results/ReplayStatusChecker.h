// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayCheck.h"
#include "ResultTable.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plimtok {

// The rating line a result stands for, as the game wrote it.
std::string resultLineText(const ResultTable& table, const ResultTable::Result& result);

// Checks every result of a table against its replay on threads of its own,
// so the window never waits for it, and hands the statuses over in batches
// as they finish. Only results that have a replay get a status: most lines
// of a large file have none, and cost one look-up of their date.
//
// Each check has a generation number, and its signals carry it: they are
// emitted on the checker's own thread, and only for the latest check, so a
// batch of an older table never reaches the newer one. A new check, stop()
// and the checker's end never wait for the threads: they are told to stop,
// see it within microseconds even inside a replay, and end on their own.
class ReplayStatusChecker : public QObject {
    Q_OBJECT
  public:
    explicit ReplayStatusChecker(std::string replayFolder, QObject* parent = nullptr);
    ~ReplayStatusChecker() override;
    ReplayStatusChecker(const ReplayStatusChecker&) = delete;
    ReplayStatusChecker& operator=(const ReplayStatusChecker&) = delete;

    // Starts checking `table`, and stops the check before; returns the new
    // check's generation.
    std::uint64_t check(const std::shared_ptr<const ResultTable>& table);
    // Stops the latest check: no more of its signals come.
    void stop();
    std::uint64_t generation() const { return generation_; }

  signals:
    // Statuses of some rows of the table of check `generation`: checks[i]
    // for the row rows[i].
    void checked(std::uint64_t generation, const std::vector<int>& rows,
                 const std::vector<ReplayCheck>& checks);
    // Every row of that table has its status.
    void finished(std::uint64_t generation);
    // From the check's threads: a call to make on this object's thread.
    void handedOver(const std::function<void()>& call, QPrivateSignal);

  private:
    class Run;

    std::string replayFolder_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Run> run_;
};

} // namespace plimtok
