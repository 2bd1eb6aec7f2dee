// SPDX-License-Identifier: GPL-3.0-or-later
// How long the results window takes to check 10,000 results that each have
// a replay (a session of some minutes), off its own thread, from the start
// of the checks to the last status:
//   ResultsCheckBench [RESULTS] [SESSION_SECONDS]
// The replays are written into a scratch folder in memory (/dev/shm) when
// there is one, so the figure is the checking and not the disk.
#include "HourOfPlay.h"
#include "ReplayStatusChecker.h"
#include "ReplayWriting.h"
#include "ResultTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace plimtok;

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int seconds = argc > 2 ? QByteArray(argv[2]).toInt() : 300;
    if (count <= 0 || seconds <= 0) {
        std::fputs("usage: ResultsCheckBench [RESULTS] [SESSION_SECONDS]\n", stderr);
        return 2;
    }
    QTemporaryDir scratch(QDir("/dev/shm").exists() ? "/dev/shm/ResultsCheckBench-XXXXXX"
                                                    : QString());
    const std::string folder = scratch.path().toStdString() + "/replays";

    std::vector<std::string> lines;
    std::size_t replayBytes = 0;
    for (int i = 0; i < count; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "%02d.12.2026 %02d:%02d:%02d", 1 + i / 3600 % 28,
                      i / 60 % 60, i % 60, i / 100800);
        bench::HourOfPlay session =
            bench::playFor(static_cast<std::uint32_t>(seconds) * 1000, 30, 3, date);
        writeReplay(folder, session.replay);
        replayBytes += session.replay.records.size();
        lines.push_back(session.replay.line);
    }
    auto table = std::make_shared<const ResultTable>(ResultTable::fromLines(std::move(lines)));

    ReplayStatusChecker checker(folder);
    std::size_t checked = 0;
    std::size_t batches = 0;
    // With the checker as the context: the statuses are counted on its thread.
    QObject::connect(
        &checker, &ReplayStatusChecker::checked, &checker,
        [&](std::uint64_t, const std::vector<int>&, const std::vector<ReplayCheck>& checks) {
            ++batches;
            for (const ReplayCheck& check : checks)
                checked += check.status == ReplayStatus::Checked ? 1 : 0;
        });
    QObject::connect(&checker, &ReplayStatusChecker::finished, &application,
                     &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    // The processor time of all threads: on a busy machine the wall clock
    // also counts the time others had the processors.
    const std::clock_t processorStart = std::clock();
    checker.check(table);
    QCoreApplication::exec();
    const double processorMs =
        1000.0 * static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
    std::printf("%zu results, %zu checked, %zu status batches, %.0f bytes of records each: "
                "%lld ms, %.0f ms of processor time\n",
                table->results().size(), checked, batches, static_cast<double>(replayBytes) / count,
                clock.elapsed(), processorMs);
    return checked == table->results().size() ? 0 : 1;
}
