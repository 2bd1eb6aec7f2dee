// SPDX-License-Identifier: GPL-3.0-or-later
// A saved line and its replay, changed one way at a time: each change must
// get its own status, and only the untouched pair may count as checked.

#include "PlatformError.h"
#include "RecordReader.h"
#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ReplayFolder.h"
#include "ScratchFolder.h"
#include "ScriptedSession.h"

#include <QTest>

#include <fstream>

using namespace plimtok;

namespace {

// A window that types "Вася" into the name dialog and keeps the replay of
// every save, as the game's own window does.
class SavingHost : public GameHost {
  public:
    Game game{*this};
    std::string line;
    ReplayFile replay;

    void setTickInterval(std::uint32_t) override {}
    void startTimers() override {}
    void stopTimers() override {}
    void showMessage(const std::string&) override {}
    bool askOkCancel(const std::string&, const std::string&) override { return true; }
    void showTitle() override {}
    void hideTitle() override {}
    void drawExplosion(int, int) override {}
    void askPlayerName() override { game.state.PlayerName = "Вася"; }
    void saveRating() override {
        line = test::lineFor(game.state, 1);
        replay = replayOfSave(game, line);
    }
};

std::vector<Record> recordsOf(const std::string& records) {
    std::vector<Record> all;
    for (RecordReader reader(records); !reader.atEnd();)
        all.push_back(reader.take());
    return all;
}

std::string encode(const std::vector<Record>& records) {
    std::string out;
    std::uint32_t last = 0;
    for (const Record& record : records) {
        std::uint8_t small = record.small;
        if (record.kind == RecordKind::Ticks)
            small = record.number > LongRunSmall ? LongRunSmall
                                                 : static_cast<std::uint8_t>(record.number - 1);
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(record.kind) << 5 | small));
        appendVarint(out, (record.timeMs - last) / TimeStepMs);
        last = record.timeMs;
        switch (record.kind) {
        case RecordKind::Key:
        case RecordKind::Ticks:
            if (small == 31)
                appendVarint(out, record.number);
            break;
        case RecordKind::LevelEntry:
            out.push_back(record.decimalSeparator);
            appendText(out, record.text);
            break;
        case RecordKind::Name:
        case RecordKind::Failure:
            appendText(out, record.text);
            break;
        default:
            break;
        }
    }
    return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("no " + from + " in " + text);
    return text.replace(at, from.size(), to);
}

enum class Change {
    None,
    TickRemoved,
    KeyChanged,
    ScoreEditedInTheLine,
    NameEditedInTheLine,
    ScoreEditedInLineAndReplay,
    RecordsEndBeforeTheSave,
    FileTruncated,
    OtherFormatVersion,
    OtherRulesVersion,
    TypedLineWithoutReplay,
};

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ReplayStatus)

class ReplayTamperTest : public QObject {
    Q_OBJECT

  private slots:
    void aChangedLineOrReplayGetsItsStatus_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<ReplayStatus>("status");
        QTest::newRow("untouched") << Change::None << ReplayStatus::Checked;
        QTest::newRow("one tick removed") << Change::TickRemoved << ReplayStatus::Mismatch;
        QTest::newRow("one key changed") << Change::KeyChanged << ReplayStatus::Mismatch;
        QTest::newRow("the line's score edited")
            << Change::ScoreEditedInTheLine << ReplayStatus::Mismatch;
        QTest::newRow("the name edited") << Change::NameEditedInTheLine << ReplayStatus::Mismatch;
        QTest::newRow("score edited in the line and the replay alike")
            << Change::ScoreEditedInLineAndReplay << ReplayStatus::Mismatch;
        QTest::newRow("records cut before the save")
            << Change::RecordsEndBeforeTheSave << ReplayStatus::Mismatch;
        QTest::newRow("a truncated file") << Change::FileTruncated << ReplayStatus::Mismatch;
        QTest::newRow("another format version")
            << Change::OtherFormatVersion << ReplayStatus::OtherFormat;
        QTest::newRow("other rules") << Change::OtherRulesVersion << ReplayStatus::OtherRules;
        QTest::newRow("a typed line") << Change::TypedLineWithoutReplay << ReplayStatus::None;
    }

    void aChangedLineOrReplayGetsItsStatus() {
        QFETCH(Change, change);
        QFETCH(ReplayStatus, status);

        // A short game: the name, moves between ticks, a shot, and a save from the menu.
        SavingHost host;
        Game& game = host.game;
        game.startOrResume();
        const int keys[] = {40, 39, 40, 32, 39, 38, 39, 40};
        for (int round = 0; round < 3; ++round) {
            for (const int key : keys) {
                game.KeyDown(key);
                game.BoardTick();
                game.BoardTick();
                game.CheckVictory();
            }
        }
        game.saveResult();
        QVERIFY(!host.line.empty());

        ReplayFile replay = host.replay;
        std::string line = host.line;
        std::vector<Record> records = recordsOf(replay.records);
        bool rawFile = false;
        std::string fileBytes;
        switch (change) {
        case Change::None:
            break;
        case Change::TickRemoved:
            for (auto record = records.rbegin(); record != records.rend(); ++record) {
                if (record->kind == RecordKind::Ticks) {
                    --record->number;
                    break;
                }
            }
            replay.records = encode(records);
            break;
        case Change::KeyChanged:
            for (auto record = records.rbegin(); record != records.rend(); ++record) {
                if (record->kind == RecordKind::Key && record->number != 32) {
                    record->small = 4; // space
                    record->number = 32;
                    break;
                }
            }
            replay.records = encode(records);
            break;
        case Change::ScoreEditedInTheLine:
            line = replaced(line, "Счет:0", "Счет:500");
            break;
        case Change::NameEditedInTheLine:
            line = replaced(line, "Вася", "Петя");
            break;
        case Change::ScoreEditedInLineAndReplay:
            line = replaced(line, "Счет:0", "Счет:500");
            replay.line = line;
            break;
        case Change::RecordsEndBeforeTheSave:
            records.pop_back();
            replay.records = encode(records);
            break;
        case Change::FileTruncated:
            rawFile = true;
            fileBytes = encodeReplay(replay);
            fileBytes.resize(fileBytes.size() / 2);
            break;
        case Change::OtherFormatVersion:
            rawFile = true;
            fileBytes = encodeReplay(replay);
            fileBytes[ReplayFile::Magic.size()] = 2;
            break;
        case Change::OtherRulesVersion:
            ++replay.rulesVersion;
            break;
        case Change::TypedLineWithoutReplay:
            line = replaced(line, "0:00:1", "9:59:59");
            break;
        }
        // The untouched pair round-trips its records exactly, so the edits
        // above change only what they name.
        QCOMPARE(encode(recordsOf(host.replay.records)), host.replay.records);

        test::ScratchFolder scratch;
        const std::string folder = scratch.path().toStdString() + "/replays";
        // The replay is named after its own line: the one the game saved, or
        // for a forger who rewrote that too, the forged one.
        writeReplay(folder, replay);
        if (rawFile) {
            std::ofstream(folder + "/" + replayFileName(host.line),
                          std::ios::binary | std::ios::trunc)
                << fileBytes;
        }
        ReplayFinder finder(folder);
        const ReplayCheck check = checkLine(finder, line);
        QVERIFY2(check.status == status,
                 qPrintable(QString("got \"%1\" (%2)")
                                .arg(QString::fromStdString(statusWord(check.status)),
                                     QString::fromStdString(check.reason))));
        if (status == ReplayStatus::Mismatch)
            QVERIFY(!check.reason.empty());
    }
};

QTEST_APPLESS_MAIN(ReplayTamperTest)
#include "ReplayTamperTest.moc"
