// SPDX-License-Identifier: GPL-3.0-or-later
// The server's parts that need no socket and no database: a replay's work
// bounded before it is played, the per-address budgets and their waits, the
// memory of replays stored, and the options from the command line over the
// configuration file.

#include "DatabaseUrl.h"
#include "GameRecording.h"
#include "MinuteLedger.h"
#include "PlayerKey.h"
#include "ReplayFile.h"
#include "ReplayVerdict.h"
#include "RulesVersion.h"
#include "SavedGame.h"
#include "ServerOptions.h"
#include "StoredReplays.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace plimtok;
using namespace plimtok::server;

namespace {

// A replay whose records claim a run of ticks from start-up, and the save
// from the menu the given time later: the line a plausible one, the rest a
// forger's.
std::string replayClaimingTicks(std::uint64_t ticks, std::uint32_t saveAtMs) {
    std::string records;
    records.push_back(
        static_cast<char>(static_cast<std::uint8_t>(RecordKind::Ticks) << 5 | LongRunSmall));
    appendVarint(records, 0);
    appendVarint(records, ticks);
    records.push_back(static_cast<char>(static_cast<std::uint8_t>(RecordKind::Command) << 5 |
                                        static_cast<std::uint8_t>(RecordedCommand::SaveResult)));
    appendVarint(records, saveAtMs / TimeStepMs);
    ReplayFile replay;
    replay.rulesVersion = RulesVersion;
    replay.line = "Имя:Вася Дата:15.12.2026 0:00:1 не прошел, не жулил! Счет:0 Сложность:1";
    replay.records = records;
    return encodeReplay(replay);
}

} // namespace

class ServerPartsTest : public QObject {
    Q_OBJECT

  private slots:
    void aReplayClaimingMorePlayThanItCouldHoldIsRefusedUnplayed_data() {
        QTest::addColumn<qulonglong>("ticks");
        QTest::addColumn<uint>("saveAtMs");
        QTest::addColumn<QString>("reason");
        QTest::newRow("100,000,000 ticks at no time at all")
            << 100'000'000ULL << 0U << "a day of play";
        QTest::newRow("more than a day's ticks, the times claimed too")
            << 8'640'001ULL << 4'000'000'000U << "a day of play";
        QTest::newRow("an hour's ticks in a minute") << 360'000ULL << 60'000U << "recorded time";
        QTest::newRow("a minute's ticks at no time at all") << 6'000ULL << 0U << "recorded time";
    }

    void aReplayClaimingMorePlayThanItCouldHoldIsRefusedUnplayed() {
        QFETCH(qulonglong, ticks);
        QFETCH(uint, saveAtMs);
        QFETCH(QString, reason);
        const std::string bytes = replayClaimingTicks(ticks, saveAtMs);
        QVERIFY(bytes.size() < 200);
        // The reason is the budget's, given before a tick is played; played,
        // the first row alone would cost seconds and end in another reason.
        const ReplayVerdict verdict = verifyReplay(bytes);
        QCOMPARE(verdict.kind, ReplayVerdictKind::Mismatch);
        QVERIFY2(verdict.sentence.contains("не сходится") && verdict.sentence.contains(reason),
                 qPrintable(verdict.sentence));
    }

    void aPlayedGameWithinItsTimesIsProven() {
        const test::SavedGame saved = test::playShortGame("Вася", {40, 39, 38, 32});
        const ReplayVerdict verdict = verifyReplay(encodeReplay(saved.replay));
        QCOMPARE(verdict.kind, ReplayVerdictKind::Proven);
        QCOMPARE(verdict.result.name, "Вася");
        QCOMPARE(verdict.result.score, int(saved.stateAtSave.Score));
        QCOMPARE(verdict.result.level, int(saved.stateAtSave.Level));
        QCOMPARE(verdict.result.playerDate, "15.12.2026 0:00:1");
    }

    void aLedgerRefusesBeyondItsBudgetUntilTheMinuteHasPassed() {
        MinuteLedger uploads(2);
        const auto start = MinuteLedger::Clock::now();
        QCOMPARE(uploads.spendOneIfAllowed("10.0.0.1", start), 0);
        QCOMPARE(uploads.spendOneIfAllowed("10.0.0.1", start + std::chrono::seconds(20)), 0);
        // The first spending leaves the window 60 s after it: 35 s from now.
        QCOMPARE(uploads.spendOneIfAllowed("10.0.0.1", start + std::chrono::seconds(25)), 35);
        QCOMPARE(uploads.spendOneIfAllowed("10.0.0.2", start + std::chrono::seconds(25)), 0);
        QCOMPARE(uploads.spendOneIfAllowed("10.0.0.1", start + std::chrono::seconds(61)), 0);

        // A budget of time: one long verification uses it up for a minute.
        MinuteLedger milliseconds(1000);
        milliseconds.spend("::1", 400, start);
        QCOMPARE(milliseconds.waitBeforeSpending("::1", start), 0);
        milliseconds.spend("::1", 900, start + std::chrono::seconds(10));
        QCOMPARE(milliseconds.waitBeforeSpending("::1", start + std::chrono::seconds(10)), 50);
        QCOMPARE(milliseconds.waitBeforeSpending("::1", start + std::chrono::seconds(30)), 30);
        QCOMPARE(milliseconds.waitBeforeSpending("::1", start + std::chrono::seconds(70)), 0);
    }

    // Remembered hashes are known; a hash that takes a remembered one's slot
    // makes the memory forget it, never confuse the two.
    void theMemoryOfStoredReplaysForgetsButNeverMistakes() {
        const QByteArray first = sha256Hex("first replay");
        const QByteArray second = sha256Hex("second replay");
        StoredReplays many;
        QVERIFY(!many.mayBeStored(first));
        many.remember(first);
        QVERIFY(many.mayBeStored(first));
        QVERIFY(!many.mayBeStored(second));

        StoredReplays oneSlot(1);
        oneSlot.remember(first);
        oneSlot.remember(second);
        QVERIFY(oneSlot.mayBeStored(second));
        QVERIFY(!oneSlot.mayBeStored(first));
        // An empty slot is not a hash of zeros.
        const QByteArray zeros(64, '0');
        StoredReplays fresh;
        QVERIFY(!fresh.mayBeStored(zeros));
        fresh.remember(zeros);
        QVERIFY(fresh.mayBeStored(zeros));
    }

    void theCommandLineWinsOverTheConfigurationFile() {
        QTemporaryDir scratch;
        const QString config = scratch.filePath("server.ini");
        std::ofstream(config.toStdString())
            << "listen=0.0.0.0:9000\ndatabase=sqlite:/var/lib/plimtok/x.sqlite\n"
               "uploads-per-minute=5\nmax-connections=10\n";
        const ServerOptions options =
            ServerOptions::parse({"plimtok-server", "--config", config, "--listen", "127.0.0.1:0",
                                  "--max-connections", "20"});
        QCOMPARE(options.listen, "127.0.0.1:0");
        QCOMPARE(options.databaseUrl, "sqlite:/var/lib/plimtok/x.sqlite");
        QCOMPARE(options.limits.uploadsPerMinute, 5);
        QCOMPARE(options.limits.maxConnections, 20);
        QCOMPARE(options.limits.maxBodyBytes, 1 << 20);
        QCOMPARE(options.limits.requestTimeoutSeconds, 10);
    }

    void aBadOptionIsOneSentence_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("not a number")
            << QStringList{"--max-connections", "many"} << "--max-connections needs a whole number";
        QTest::newRow("zero connections")
            << QStringList{"--max-connections", "0"} << "--max-connections needs a whole number";
        QTest::newRow("an unknown option") << QStringList{"--colour"} << "colour";
        QTest::newRow("a missing file")
            << QStringList{"--config", "/nonexistent/server.ini"} << "cannot be read";
        QTest::newRow("an argument") << QStringList{"extra"} << "takes no arguments";
    }

    void aBadOptionIsOneSentence() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, sentence);
        try {
            ServerOptions::parse(QStringList{"plimtok-server"} + arguments);
            QFAIL("accepted");
        } catch (const std::invalid_argument& bad) {
            QVERIFY2(QString(bad.what()).contains(sentence), bad.what());
        }
    }

    void aDatabaseUrlIsShownWithoutItsPassword() {
        const DatabaseUrl url =
            DatabaseUrl::parse("postgresql://plimtok:s3cr%40t@db.example:5433/results");
        QCOMPARE(url.password, "s3cr@t");
        QCOMPARE(url.host, "db.example");
        QCOMPARE(url.port, 5433);
        QCOMPARE(url.databaseName, "results");
        QVERIFY(!url.shown().contains("s3cr"));
        const DatabaseUrl socket = DatabaseUrl::parse("postgresql://plimtok@/plimtok?host=/run/pg");
        QCOMPARE(socket.host, "/run/pg");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DatabaseUrl::parse("mysql://x/y"));
    }
};

QTEST_GUILESS_MAIN(ServerPartsTest)
#include "ServerPartsTest.moc"
