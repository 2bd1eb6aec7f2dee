// SPDX-License-Identifier: GPL-3.0-or-later
// How long the results window's thread waits in a new check of its table
// while the check before is playing an 8-hour replay at level 99 (a game
// left open all day records that much):
//   CheckRestartTimer [RESTARTS]
// Prints the longest and the middle wait in milliseconds.
#include "HourOfPlay.h"
#include "ReplayStatusChecker.h"
#include "ReplayWriting.h"
#include "ResultTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace plimtok;

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int restarts = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    if (restarts <= 0) {
        std::fputs("usage: CheckRestartTimer [RESTARTS]\n", stderr);
        return 2;
    }
    QTemporaryDir scratch(QDir("/dev/shm").exists() ? "/dev/shm/CheckRestartTimer-XXXXXX"
                                                    : QString());
    const std::string folder = scratch.path().toStdString() + "/replays";
    constexpr std::uint32_t EightHours = 8U * 3600 * 1000;
    const bench::HourOfPlay day = bench::playFor(EightHours, 99, 3);
    writeReplay(folder, day.replay);
    QElapsedTimer whole;
    whole.start();
    const ReplayCheck alone = checkReplay(day.replay.line, encodeReplay(day.replay));
    const double wholeMs = static_cast<double>(whole.nsecsElapsed()) / 1e6;
    if (alone.status != ReplayStatus::Checked) {
        std::fprintf(stderr, "the 8-hour replay does not check: %s\n", alone.reason.c_str());
        return 1;
    }
    auto table = std::make_shared<const ResultTable>(ResultTable::fromLines({day.replay.line}));

    ReplayStatusChecker checker(folder);
    std::vector<double> waits;
    for (int i = 0; i < restarts; ++i) {
        checker.check(table);
        // Well into the replay: its check takes some hundreds of milliseconds.
        QThread::msleep(50);
        QElapsedTimer clock;
        clock.start();
        checker.check(table);
        waits.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    checker.stop();
    std::sort(waits.begin(), waits.end());
    std::printf("%llu ticks in the replay, checked alone in %.0f ms; check() returned after at "
                "most %.3f ms, %.3f ms in the middle, of %d restarts\n",
                static_cast<unsigned long long>(day.ticks), wholeMs, waits.back(),
                waits[waits.size() / 2], restarts);
    return 0;
}
