// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayStatusChecker.h"

#include "ReplayFinder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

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

// One check of one table, shared by its threads: they hold it, not the
// checker, so a checker that goes (or starts another check) leaves them
// nothing of its own to touch.
class ReplayStatusChecker::Run {
  public:
    Run(ReplayStatusChecker& checker, std::uint64_t generation,
        std::shared_ptr<const ResultTable> table)
        : table_(std::move(table)), generation_(generation), checker_(&checker) {}

    // Told once, by the checker's thread: no signal is sent after it.
    void stop() {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        checker_ = nullptr;
    }

    // Reads the replay folder once, picks the results whose date and time
    // (or name) some replay has, and deals them out to `workers` threads.
    static void start(const std::shared_ptr<Run>& run, std::string folder, std::size_t workers) {
        std::thread([run, folder = std::move(folder), workers] {
            run->guarded([&] { run->coordinate(folder, workers, run); });
        }).detach();
    }

  private:
    void coordinate(const std::string& folder, std::size_t workers,
                    const std::shared_ptr<Run>& self) {
        ReplayFinder replays(folder);
        replays.readEveryReplay();
        std::vector<int> rows;
        if (!replays.empty()) {
            const auto& results = table_->results();
            for (std::size_t row = 0; row < results.size() && !stopping_; ++row) {
                const ResultTable::Result& result = results[row];
                if (replays.mayHold(resultLineText(*table_, result), table_->dateUtf8(result)))
                    rows.push_back(static_cast<int>(row));
            }
        }
        if (stopping_)
            return;
        if (rows.empty()) {
            sendFinished(self);
            return;
        }
        // In turn, so every worker has a share of the top of the table as
        // well as of the bottom.
        workers = std::min(workers, rows.size());
        workersLeft_ = static_cast<int>(workers);
        auto shared = std::make_shared<const std::vector<int>>(std::move(rows));
        for (std::size_t first = 1; first < workers; ++first)
            std::thread([self, replays, shared, first, workers]() mutable {
                self->guarded([&] { self->checkRows(self, replays, *shared, first, workers); });
            }).detach();
        checkRows(self, replays, *shared, 0, workers);
    }

    void checkRows(const std::shared_ptr<Run>& self, ReplayFinder& replays,
                   const std::vector<int>& rows, std::size_t first, std::size_t step) {
        const auto& results = table_->results();
        std::vector<ReplayCheck> batch;
        std::vector<int> batchRows;
        auto batchStart = std::chrono::steady_clock::now();
        const auto send = [&] {
            if (!batchRows.empty())
                sendBatch(self, std::move(batchRows), std::move(batch));
            batch.clear();
            batchRows.clear();
            batchStart = std::chrono::steady_clock::now();
        };
        for (std::size_t at = first; at < rows.size() && !stopping_; at += step) {
            const int row = rows[at];
            ReplayCheck check =
                checkLine(replays, resultLineText(*table_, results[static_cast<std::size_t>(row)]),
                          &stopping_);
            if (stopping_)
                return;
            batch.push_back(std::move(check));
            batchRows.push_back(row);
            if (std::chrono::steady_clock::now() - batchStart >= BatchTime)
                send();
        }
        if (stopping_)
            return;
        send();
        if (--workersLeft_ == 0)
            sendFinished(self);
    }

    // Nothing a check raises ends the program: the rows it had not checked
    // keep no status.
    template <typename Work> void guarded(const Work& work) {
        try {
            work();
        } catch (...) { // NOLINT(bugprone-empty-catch): no status is no claim
        }
    }

    // Queued to the checker's thread, and given out there only if this is
    // still its latest check. The call there takes the lock this one holds
    // while it queues: what the call reads was written before (Qt's own
    // queue hands it over as well, but with locks ThreadSanitizer cannot see).
    template <typename Emit> void post(const std::shared_ptr<Run>& self, Emit emitOnChecker) {
        const std::lock_guard lock(mutex_);
        if (!checker_)
            return;
        ReplayStatusChecker* checker = checker_;
        emit checker->handedOver(
            [self, checker, emitOnChecker = std::move(emitOnChecker)] {
                { const std::lock_guard handedOver(self->mutex_); }
                if (checker->generation_ == self->generation_ && checker->run_ == self)
                    emitOnChecker(*checker, self->generation_);
            },
            QPrivateSignal{});
    }

    void sendBatch(const std::shared_ptr<Run>& self, std::vector<int> rows,
                   std::vector<ReplayCheck> checks) {
        post(self, [rows = std::move(rows), checks = std::move(checks)](
                       ReplayStatusChecker& checker, std::uint64_t generation) {
            emit checker.checked(generation, rows, checks);
        });
    }
    void sendFinished(const std::shared_ptr<Run>& self) {
        post(self, [](ReplayStatusChecker& checker, std::uint64_t generation) {
            emit checker.finished(generation);
        });
    }

    const std::shared_ptr<const ResultTable> table_;
    const std::uint64_t generation_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> workersLeft_{0};
    std::mutex mutex_;
    ReplayStatusChecker* checker_; // guarded by mutex_; none once stopped
};

ReplayStatusChecker::ReplayStatusChecker(std::string replayFolder, QObject* parent)
    : QObject(parent), replayFolder_(std::move(replayFolder)) {
    connect(
        this, &ReplayStatusChecker::handedOver, this,
        [](const std::function<void()>& call) { call(); }, Qt::QueuedConnection);
}

ReplayStatusChecker::~ReplayStatusChecker() {
    stop();
}

void ReplayStatusChecker::stop() {
    ++generation_;
    if (run_)
        run_->stop();
    run_.reset();
}

std::uint64_t ReplayStatusChecker::check(const std::shared_ptr<const ResultTable>& table) {
    stop();
    if (!table || table->results().empty())
        return generation_;
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    run_ = std::make_shared<Run>(*this, generation_, table);
    Run::start(run_, replayFolder_, workers);
    return generation_;
}

} // namespace plimtok
