// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayStatusChecker.h"

#include "RatingLine.h"
#include "ReplayFolder.h"

#include <algorithm>
#include <chrono>

namespace plimtok {

namespace {
// Each batch is one repaint of the column; a few a second is enough to see
// the statuses come in.
constexpr auto BatchTime = std::chrono::milliseconds(100);
} // namespace

std::string resultLineText(const ResultTable& table, const ResultTable::Result& result) {
    return formatRatingLine({table.nameUtf8(result.nameId), table.dateUtf8(result), result.passed,
                             result.score, result.level});
}

ReplayStatusChecker::ReplayStatusChecker(std::string replayFolder, QObject* parent)
    : QObject(parent), replayFolder_(std::move(replayFolder)) {}

ReplayStatusChecker::~ReplayStatusChecker() {
    stop();
}

void ReplayStatusChecker::stop() {
    stopping_ = true;
    // The coordinator starts the workers: it is joined first, so none is
    // started after this looks at them.
    if (coordinator_.joinable())
        coordinator_.join();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    stopping_ = false;
}

void ReplayStatusChecker::check(const std::shared_ptr<const ResultTable>& table) {
    stop();
    if (!table || table->results().empty())
        return;
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    coordinator_ = std::thread([this, table, workers] { checkTable(table, workers); });
}

// Reads the replay folder once, picks the results whose date and time some
// replay has, and deals them out to the workers.
void ReplayStatusChecker::checkTable(const std::shared_ptr<const ResultTable>& table,
                                     std::size_t workers) {
    ReplayFinder replays(replayFolder_);
    replays.readEveryReplay();
    std::vector<int> rows;
    if (!replays.empty()) {
        const auto& results = table->results();
        for (std::size_t row = 0; row < results.size() && !stopping_; ++row)
            if (replays.holdsDateTime(table->dateUtf8(results[row])))
                rows.push_back(static_cast<int>(row));
    }
    if (stopping_)
        return;
    if (rows.empty()) {
        emit finished(table.get());
        return;
    }
    // In turn, so every worker has a share of the top of the table as well
    // as of the bottom.
    workers = std::min(workers, rows.size());
    workersLeft_ = static_cast<int>(workers);
    auto shared = std::make_shared<const std::vector<int>>(std::move(rows));
    for (std::size_t first = 1; first < workers; ++first)
        workers_.emplace_back([this, table, replays, shared, first, workers] {
            checkRows(table, replays, *shared, first, workers);
        });
    checkRows(table, std::move(replays), *shared, 0, workers);
}

void ReplayStatusChecker::checkRows(const std::shared_ptr<const ResultTable>& table,
                                    ReplayFinder replays, const std::vector<int>& rows,
                                    std::size_t first, std::size_t step) {
    const auto& results = table->results();
    std::vector<ReplayCheck> batch;
    std::vector<int> batchRows;
    auto batchStart = std::chrono::steady_clock::now();
    // Emitted from this worker: the receivers live in the window's thread,
    // so Qt queues each batch to them.
    const auto send = [&] {
        if (!batchRows.empty())
            emit checked(table.get(), batchRows, batch);
        batch.clear();
        batchRows.clear();
        batchStart = std::chrono::steady_clock::now();
    };
    for (std::size_t at = first; at < rows.size() && !stopping_; at += step) {
        const int row = rows[at];
        batch.push_back(
            checkLine(replays, resultLineText(*table, results[static_cast<std::size_t>(row)])));
        batchRows.push_back(row);
        if (std::chrono::steady_clock::now() - batchStart >= BatchTime)
            send();
    }
    if (stopping_)
        return;
    send();
    if (--workersLeft_ == 0)
        emit finished(table.get());
}

} // namespace plimtok
