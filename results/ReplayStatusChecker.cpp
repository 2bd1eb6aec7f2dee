// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayStatusChecker.h"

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
    std::string line = "Имя:";
    line += table.nameUtf8(result.nameId);
    line += " Дата:";
    line += table.dateUtf8(result);
    line += ' ';
    line += passMarkText(result.passed).toStdString();
    line += " не жулил! Счет:" + std::to_string(result.score);
    line += " Сложность:" + std::to_string(result.level);
    return line;
}

ReplayStatusChecker::ReplayStatusChecker(std::string replayFolder, QObject* parent)
    : QObject(parent), replayFolder_(std::move(replayFolder)) {}

ReplayStatusChecker::~ReplayStatusChecker() {
    stop();
}

void ReplayStatusChecker::stop() {
    stopping_ = true;
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    stopping_ = false;
}

void ReplayStatusChecker::check(const std::shared_ptr<const ResultTable>& table) {
    stop();
    if (!table || table->results().empty())
        return;
    // The results are dealt out in turn, so every worker has a share of the
    // top of the table as well as of the bottom.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    workersLeft_ = static_cast<int>(workers);
    for (std::size_t first = 0; first < workers; ++first)
        workers_.emplace_back([this, table, first, workers] { checkRows(table, first, workers); });
}

void ReplayStatusChecker::checkRows(std::shared_ptr<const ResultTable> table, std::size_t first,
                                    std::size_t step) {
    ReplayFinder replays(replayFolder_);
    const auto& results = table->results();
    std::vector<ReplayCheck> batch;
    std::vector<int> rows;
    auto batchStart = std::chrono::steady_clock::now();
    // Emitted from this worker: the receivers live in the window's thread,
    // so Qt queues each batch to them.
    const auto send = [&] {
        emit checked(table.get(), rows, batch);
        batch.clear();
        rows.clear();
        batchStart = std::chrono::steady_clock::now();
    };
    for (std::size_t row = first; row < results.size() && !stopping_; row += step) {
        batch.push_back(checkLine(replays, resultLineText(*table, results[row])));
        rows.push_back(static_cast<int>(row));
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
