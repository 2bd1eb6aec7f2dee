// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of board ticks as the recording writes them, at and around each
// boundary of their encoding, and the ticks a replay may claim: no more than
// its own times hold at its level's pace, nor than a day of play.

#include "Game.h"
#include "GameRecording.h"
#include "NullHost.h"
#include "RecordReader.h"
#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ReplayRun.h"
#include "ReplayWriting.h"
#include "RulesVersion.h"
#include "ScriptedSession.h"
#include "TickBudget.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <optional>

using namespace plimtok;

namespace {

// A window whose clock moves on by the tick interval at every tick, as the
// game's timer does, and that saves as "Вася" when asked.
class PacedHost : public test::NullHost {
  public:
    PacedHost() {
        game.recording().setClock([this] { return now; });
    }

    Game game{*this};
    std::uint32_t now = 0;
    std::uint32_t interval = 1000;
    ReplayFile replay;

    void setTickInterval(std::uint32_t milliseconds) override { interval = milliseconds; }
    bool askOkCancel(const std::string&, const std::string&) override { return true; }
    void askPlayerName() override { game.state.PlayerName = "Вася"; }
    void saveRating() override { replay = replayOfSave(game, test::lineFor(game.state, 1)); }

    void ticks(std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) {
            now += interval;
            game.BoardTick();
        }
    }
};

std::vector<Record> recordsOf(std::string_view records) {
    std::vector<Record> all;
    for (RecordReader reader(records); !reader.atEnd();)
        all.push_back(reader.take());
    return all;
}

// A replay file holding `records` for a line it does not need to reach.
std::string replayBytesOf(std::string records) {
    ReplayFile replay;
    replay.rulesVersion = RulesVersion;
    replay.line = "Имя:Вася Дата:15.12.2026 0:00:1 не прошел, не жулил! Счет:0 Сложность:0";
    replay.records = std::move(records);
    return encodeReplay(replay);
}

// One record in the recording's own form: the header byte, the time since
// the record before in time steps, and a count for a long run of ticks.
std::string recordBytes(RecordKind kind, std::uint8_t small, std::uint64_t steps) {
    std::string out(1, static_cast<char>(static_cast<std::uint8_t>(kind) << 5 | small));
    appendVarint(out, steps);
    return out;
}
std::string longRun(std::uint64_t ticks, std::uint64_t steps) {
    std::string out = recordBytes(RecordKind::Ticks, LongRunSmall, steps);
    appendVarint(out, ticks);
    return out;
}

} // namespace

class RecordedRunsTest : public QObject {
    Q_OBJECT

  private slots:
    // The run's length is the low five bits up to 31, then a number of its
    // own, itself one byte up to 127 and two up to 16,383; the time before it
    // is such a number too.
    void aRunAtEachBoundaryReadsBack_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("pauseMs");
        for (const int ticks : {1, 2, 30, 31, 32, 33, 127, 128, 129, 16383, 16384})
            QTest::addRow("%d ticks", ticks) << ticks << 0;
        // The pause before the run, in the recording's 8 ms steps: 127 fit
        // one byte, 128 take two.
        for (const int steps : {127, 128})
            QTest::addRow("31 ticks after %d steps", steps) << 31 << steps * int{TimeStepMs};
    }

    void aRunAtEachBoundaryReadsBack() {
        QFETCH(int, ticks);
        QFETCH(int, pauseMs);
        std::uint32_t now = 1000;
        GameRecording recording;
        recording.setClock([&now] { return now; });
        recording.keyDown(40);
        now += static_cast<std::uint32_t>(pauseMs);
        const std::uint32_t runStart = now;
        for (int tick = 0; tick < ticks; ++tick) {
            recording.boardTick();
            now += 10;
        }
        recording.keyDown(38);

        const std::vector<Record> records = recordsOf(recording.records());
        QCOMPARE(records.size(), std::size_t{3});
        QCOMPARE(records[0].kind, RecordKind::Key);
        QCOMPARE(records[1].kind, RecordKind::Ticks);
        QCOMPARE(records[1].number, static_cast<std::uint64_t>(ticks));
        QCOMPARE(records[1].timeMs, runStart / TimeStepMs * TimeStepMs);
        QCOMPARE(records[2].kind, RecordKind::Key);
        QCOMPARE(records[2].number, std::uint64_t{38});
        QCOMPARE(records[2].timeMs, now / TimeStepMs * TimeStepMs);
    }

    // Sessions that tick at their level's pace, with boxes, wins and level
    // changes between: none is refused for ticking too fast.
    void honestSessionsAreNeverTooFast() {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            test::ScriptedSession session(seed);
            session.play(3000);
            for (const test::SessionSave& save : session.saves) {
                const ReplayCheck check = checkReplay(save.line, save.replayBytes);
                QVERIFY2(
                    check.status == ReplayStatus::Checked,
                    qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(check.reason.c_str())));
            }
        }
    }

    // A run claimed in less time than the level's interval allows is not the
    // game's; the same run in the time it takes is.
    void aRunFasterThanItsLevelIsRefused_data() {
        QTest::addColumn<int>("paceDivisor");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the level's pace") << 1 << false;
        QTest::newRow("twice as fast") << 2 << true;
        QTest::newRow("at the fastest level's pace") << 99 << true;
    }

    void aRunFasterThanItsLevelIsRefused() {
        QFETCH(int, paceDivisor);
        QFETCH(bool, refused);
        PacedHost host;
        host.game.startOrResume();
        QVERIFY(host.interval >= 990);
        host.interval /= static_cast<std::uint32_t>(paceDivisor);
        host.ticks(200);
        host.game.saveResult();
        const ReplayCheck check = checkReplay(host.replay.line, encodeReplay(host.replay));
        QCOMPARE(check.status, refused ? ReplayStatus::Mismatch : ReplayStatus::Checked);
        if (refused)
            QVERIFY2(check.reason.find("more ticks than fit in their time") != std::string::npos,
                     check.reason.c_str());
    }

    // A check told to stop stops inside the replay it plays, not after it:
    // the window's next check never waits for the one before.
    void aCheckToldToStopStopsInsideItsReplay() {
        PacedHost host;
        host.game.startOrResume();
        for (int i = 0; i < 300; ++i) {
            host.ticks(3);
            host.now += 100;
            host.game.KeyDown(i % 2 == 0 ? 40 : 38);
        }
        host.game.saveResult();
        const std::string bytes = encodeReplay(host.replay);
        QCOMPARE(checkReplay(host.replay.line, bytes).status, ReplayStatus::Checked);

        const std::atomic<bool> stop{true};
        QCOMPARE(checkReplay(host.replay.line, bytes, &stop).status, ReplayStatus::None);
        ReplayRun run(host.replay.records);
        run.runToEnd(&stop);
        QVERIFY(run.stopped());
        QVERIFY(!run.save());
        QCOMPARE(run.ticksPlayed(), std::uint64_t{0});
    }

    // A few bytes that ask for more ticks than a day of play holds, or than
    // their own times hold at the fastest pace, are refused before a tick is
    // played: with nothing played there is nothing the check spends.
    void aReplayAskingForTooManyTicksIsRefusedUnplayed_data() {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QString>("reason");
        const std::string start = recordBytes(
            RecordKind::Command, static_cast<std::uint8_t>(RecordedCommand::StartOrResume), 0);
        // 100,000,000 ticks claimed over 10 days of recorded time: the day's cap.
        const std::uint64_t tenDaysInSteps = 10ULL * 24 * 3600 * 1000 / TimeStepMs;
        QTest::newRow("100,000,000 ticks over ten days")
            << QByteArray::fromStdString(start + longRun(100'000'000, 0) +
                                         recordBytes(RecordKind::Key, 0, tenDaysInSteps))
            << QStringLiteral("more ticks than a day of play holds");
        QTest::newRow("a day and a tick")
            << QByteArray::fromStdString(start + longRun(TickBudget::MostTicks + 1, 0) +
                                         recordBytes(RecordKind::Key, 0, tenDaysInSteps))
            << QStringLiteral("more ticks than a day of play holds");
        // A million ticks in a second of recorded time.
        QTest::newRow("a million ticks in a second")
            << QByteArray::fromStdString(start + longRun(1'000'000, 0) +
                                         recordBytes(RecordKind::Key, 0, 1000 / TimeStepMs))
            << QStringLiteral("more ticks than fit in the recorded time");
    }

    void aReplayAskingForTooManyTicksIsRefusedUnplayed() {
        QFETCH(QByteArray, records);
        QFETCH(QString, reason);
        const std::string bytes = replayBytesOf(records.toStdString());
        ReplayRun run(records.toStdString());
        QVERIFY(run.finished());
        QCOMPARE(run.ticksPlayed(), std::uint64_t{0});
        QCOMPARE(QString::fromStdString(run.divergence()), reason);

        const ReplayCheck check = checkReplay(ReplayFile{}.line, bytes);
        QCOMPARE(check.status, ReplayStatus::Mismatch);
        ReplayFile read;
        QCOMPARE(decodeReplay(bytes, read), ReplayReading::Read);
        const ReplayCheck ofItsLine = checkReplay(read.line, bytes);
        QCOMPARE(ofItsLine.status, ReplayStatus::Mismatch);
        QVERIFY2(ofItsLine.reason.find(reason.toStdString()) != std::string::npos,
                 ofItsLine.reason.c_str());
    }
};

QTEST_APPLESS_MAIN(RecordedRunsTest)
#include "RecordedRunsTest.moc"
