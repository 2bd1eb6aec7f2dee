// SPDX-License-Identifier: GPL-3.0-or-later
// Someone keeps the lock of the folder that holds "Rating.dat", far longer
// than a save waits for it: another user's `flock -x`, or a copy of the game
// stuck inside a save on a dead network folder. A save waits its two
// seconds, then fails with "Failed to Save Stream" and writes nothing, so the
// window answers again and no line in the file is lost.

#include "FolderLock.h"
#include "FolderLockHolder.h"
#include "PlatformError.h"
#include "RatingLinesFixture.h"
#include "RatingText.h"
#include "RtfWriter.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

const std::string RatingFile = "Rating.dat";

struct SaveOutcome {
    QString error; // "" when the save went through
    double seconds = 0;
};

SaveOutcome timedSave(const std::string& line) {
    SaveOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    try {
        SaveRating(RatingFile, line);
    } catch (const PlatformError& error) {
        outcome.error = error.what();
    }
    outcome.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return outcome;
}

// Waited for the lock (so it really was kept from it), and not much longer.
bool gaveUpInTime(const SaveOutcome& outcome) {
    return outcome.error == "Failed to Save Stream" && outcome.seconds >= 1.9 &&
           outcome.seconds < 3.0;
}

QStringList folderEntries() {
    return QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class LockHeldSaveTest : public QObject {
    Q_OBJECT

  private slots:
    // A save whose deadline has already passed when its wait begins (a slow
    // machine, a long read before it) gives up at once: the timer's first
    // ring then comes before the wait, and only its repeats end it.
    void aWaitWhoseDeadlineHasPassedGivesUp_data() {
        QTest::addColumn<int>("pastMs");
        QTest::newRow("just passed") << 0;
        QTest::newRow("a second ago") << 1000;
    }

    void aWaitWhoseDeadlineHasPassedGivesUp() {
        QFETCH(int, pastMs);
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        const FolderLockHolder holder(folder.path().toStdString());
        QVERIFY(holder.holds());
        const std::string path = folder.path().toStdString();
        auto waited = std::async(std::launch::async, [&path, pastMs] {
            const FolderLock lock(path,
                                  FolderLock::Clock::now() - std::chrono::milliseconds(pastMs));
            return std::pair{lock.locked(), lock.heldByAnother()};
        });
        // A wait that never ends cannot be joined: say so and end the test.
        if (waited.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            qCritical("the wait for a lock whose deadline had passed did not end");
            std::_Exit(1);
        }
        const auto [locked, heldByAnother] = waited.get();
        QVERIFY(!locked);
        QVERIFY(heldByAnother);
    }

    void aSaveGivesUpAfterTwoSecondsAndWritesNothing() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        const Lines old = oldRatingLines(200);
        const std::string before = writeRtfDocument(old);
        writeBytes(RatingFile, before);
        std::optional<FolderLockHolder> holder(std::in_place, folder.path().toStdString());
        QVERIFY(holder->holds());

        const SaveOutcome first = timedSave("first");
        const SaveOutcome second = timedSave("second");
        qInfo("lock kept by %s: the saves gave up after %.3f s and %.3f s",
              holder->anotherUser() ? "the user nobody" : "another process", first.seconds,
              second.seconds);
        QVERIFY2(gaveUpInTime(first), qPrintable(first.error));
        QVERIFY2(gaveUpInTime(second), qPrintable(second.error));
        QCOMPARE(readBytes(RatingFile), before);
        QCOMPARE(folderEntries(), QStringList{"Rating.dat"});

        // Once it is let go, saving works again.
        holder.reset();
        QCOMPARE(timedSave("third").error, QString());
        Lines expected = old;
        expected.emplace_back("third");
        QCOMPARE(readRatingLines(readBytes(RatingFile)), expected);
    }

    void gamesSavingAtOnceWhileTheLockIsKeptAllGiveUpInTime() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        const std::string before = writeRtfDocument(oldRatingLines(2000));
        writeBytes(RatingFile, before);
        const FolderLockHolder holder(folder.path().toStdString());
        QVERIFY(holder.holds());

        constexpr int Games = 3;
        std::vector<pid_t> games;
        for (int game = 0; game < Games; ++game) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                const bool inTime = gaveUpInTime(timedSave("Игра " + std::to_string(game))) &&
                                    gaveUpInTime(timedSave("ещё раз"));
                ::_exit(inTime ? 0 : 1);
            }
            games.push_back(pid);
        }
        int inTime = 0;
        for (const pid_t pid : games) {
            int status = 0;
            inTime +=
                ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0
                    ? 1
                    : 0;
        }
        QCOMPARE(inTime, Games);
        QCOMPARE(readBytes(RatingFile), before);
        QCOMPARE(folderEntries(), QStringList{"Rating.dat"});
    }
};

QTEST_GUILESS_MAIN(LockHeldSaveTest)
#include "LockHeldSaveTest.moc"
