// SPDX-License-Identifier: GPL-3.0-or-later
// Random sessions through the rules, recorded, written into a replay folder,
// found and read back, and played again to every save they made: each replay
// must reach exactly the state the rules held when its line was saved.

#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ReplayFinder.h"
#include "ReplayRun.h"
#include "ReplayWriting.h"
#include "ScriptedSession.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace plimtok;
using plimtok::test::ScriptedSession;

namespace {

// Lists every field where the replayed state departs from the saved one, instead of stopping at
// the first, so one failure shows the whole drift. An empty result means the two agree. A replayed
// Score of 10 against a saved 15 gives "Score is 10, expected 15; ".
QString differences(const GameState& replayed, const GameState& saved) {
    QString found;
    const auto check = [&found](const char* name, long long actual, long long expected) {
        if (actual != expected)
            found += QString("%1 is %2, expected %3; ").arg(name).arg(actual).arg(expected);
    };
    if (replayed.Board != saved.Board)
        found += "the boards differ; ";
    check("Score", replayed.Score, saved.Score);
    check("Level", replayed.Level, saved.Level);
    check("TimeLeft", replayed.TimeLeft, saved.TimeLeft);
    check("StarsLeft", replayed.StarsLeft, saved.StarsLeft);
    check("PlayerRow", replayed.PlayerRow, saved.PlayerRow);
    check("PlayerCol", replayed.PlayerCol, saved.PlayerCol);
    check("GameOver", replayed.GameOver, saved.GameOver);
    check("SpawnValue", replayed.SpawnValue, saved.SpawnValue);
    // Two games can look alike on the board after drawing a different count of random numbers, and
    // would part only later. Comparing the generator's state catches that at the save itself.
    if (replayed.random.state() != saved.random.state())
        found += "the random sources drifted apart; ";
    if (replayed.PlayerName != saved.PlayerName)
        found += "PlayerName differs; ";
    if (replayed.PassMark != saved.PassMark)
        found += "PassMark differs; ";
    return found;
}

} // namespace

// QVERIFY and QCOMPARE return from the slot when they fail, so the first bad save ends the run and
// later saves and seeds go unchecked.
class ReplayRoundTripTest : public QObject {
    Q_OBJECT

  private slots:
    void everySaveOfRandomSessionsPlaysBackToItsState() {
        // Memory, not disk: hundreds of synced files would only measure the disk.
        QTemporaryDir scratch(QDir("/dev/shm").exists() ? "/dev/shm/replayRoundTrip-XXXXXX"
                                                        : QString());
        QVERIFY(scratch.isValid());
        // Nothing here creates these subfolders, so the first writeReplay also has to cope with a
        // folder that does not exist yet.
        const std::string folder = scratch.path().toStdString() + "/state/plimtok/replays";

        // Totals over all seeds: one session may lack a victory or a failure as long as another
        // has it.
        std::size_t saves = 0;
        int savesFromVictory = 0, namesTyped = 0, okAnswers = 0, cancelAnswers = 0, failures = 0,
            nestedEvents = 0, levelEntries = 0;
        for (const unsigned seed : {1u, 2u, 3u, 4u}) {
            ScriptedSession session(seed);
            session.play(12000);
            // Printed before the saves are checked, so the tallies of a failing seed are still in
            // the log.
            qInfo("seed %u: %zu saves (%d from a victory), %d wins, %d names, %d OK, "
                  "%d Cancel, %d failures, %d events behind boxes, %zu bytes of records",
                  seed, session.saves.size(), session.savesFromVictory, session.wins,
                  session.namesTyped, session.okAnswers, session.cancelAnswers, session.failures,
                  session.nestedEvents, session.game.recording().records().size());
            for (std::size_t i = 0; i < session.saves.size(); ++i) {
                const QString where = QString("seed %1, save %2: ").arg(seed).arg(i);
                const test::SessionSave& save = session.saves[i];
                ReplayFile written;
                QCOMPARE(decodeReplay(save.replayBytes, written), ReplayReading::Read);
                // The decoded replay is written, not the original bytes, so the file goes through
                // encoding a second time. The folder is shared by all seeds and fills up as the
                // loop runs.
                writeReplay(folder, written);
                ReplayFinder finder(folder);
                // A replay that is not found becomes empty bytes, which the next check reports
                // with its seed and save.
                const std::string found = finder.find(save.line).value_or(FoundReplay{}).bytes;
                QVERIFY2(!found.empty(), qPrintable(where + "no replay found"));
                // Equal bytes show that decoding and encoding lost nothing, and that the finder
                // picked this save's replay among those already written.
                QCOMPARE(found, save.replayBytes);

                ReplayFile read;
                QCOMPARE(decodeReplay(found, read), ReplayReading::Read);
                ReplayRun run(read.records);
                run.runToEnd();
                // Without a save the run never reached the state to compare, and its divergence
                // tells why.
                QVERIFY2(run.save().has_value(), qPrintable(where + run.divergence().c_str()));
                const QString differ = differences(run.state(), save.stateAtSave);
                QVERIFY2(differ.isEmpty(), qPrintable(where + differ));

                // The state comparison above never looks at the saved line; this check takes the
                // line together with the replay.
                const ReplayCheck check = checkReplay(save.line, found);
                QVERIFY2(check.status == ReplayStatus::Checked,
                         qPrintable(where + check.reason.c_str()));
            }
            saves += session.saves.size();
            savesFromVictory += session.savesFromVictory;
            namesTyped += session.namesTyped;
            okAnswers += session.okAnswers;
            cancelAnswers += session.cancelAnswers;
            failures += session.failures;
            nestedEvents += session.nestedEvents;
            levelEntries += session.levelEntries;
        }

        // The sessions met every road a replay has to follow.
        QVERIFY(saves > 5);
        // A zero in any of these totals fails the test even if every replay matched, because that
        // case was then never replayed. Changing the seeds or the length of play can bring this
        // about.
        QVERIFY(savesFromVictory > 0);
        QVERIFY(namesTyped > 0);
        QVERIFY(okAnswers > 0);
        QVERIFY(cancelAnswers > 0);
        QVERIFY(failures > 0);
        QVERIFY(nestedEvents > 0);
        QVERIFY(levelEntries > 0);
    }
};

QTEST_APPLESS_MAIN(ReplayRoundTripTest)
#include "ReplayRoundTripTest.moc"
