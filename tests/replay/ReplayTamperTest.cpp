// SPDX-License-Identifier: GPL-3.0-or-later
// A saved line and its replay, changed one way at a time: each change must
// get its own status, and only the untouched pair may count as checked.

#include "Fnv1a.h"
#include "GameTexts.h"
#include "NullHost.h"
#include "PlatformError.h"
#include "RecordReader.h"
#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ReplayFileName.h"
#include "ReplayFinder.h"
#include "ReplayWriting.h"
#include "ScratchFolder.h"
#include "ScriptedSession.h"

#include <QTest>

#include <fstream>
#include <iterator>

using namespace plimtok;

namespace {

// A window that types "Вася" into the name dialog and keeps the replay of
// every save, as the game's own window does.
class SavingHost : public test::NullHost {
  public:
    // Members are built in order, so the game gets its host before line and replay exist; its
    // constructor must not lead to saveRating.
    Game game{*this};
    // Empty until the game saves, which is how the status test sees that a save took place.
    std::string line;
    ReplayFile replay;

    bool askOkCancel(const std::string&, const std::string&) override { return true; }
    void askPlayerName() override { game.state.PlayerName = "Вася"; }
    // The line comes first because replayOfSave needs it. Save number 1 makes its time end in
    // "0:00:1", the text the typed-line case looks for. A second save would replace the first.
    void saveRating() override {
        line = test::lineFor(game.state, 1);
        replay = replayOfSave(game, line);
    }
};

// Together with encode this lets a test change one record as a struct and turn the whole list back
// into bytes.
std::vector<Record> recordsOf(const std::string& records) {
    std::vector<Record> all;
    for (RecordReader reader(records); !reader.atEnd();)
        all.push_back(reader.take());
    return all;
}

// The opposite of recordsOf. Each record becomes a head byte, the time since the record before it,
// and whatever its kind carries. It has to follow the recorder's own format byte for byte, which
// the status test confirms on the untouched replay.
std::string encode(const std::vector<Record>& records) {
    std::string out;
    // Times are stored as differences, starting from 0, so the records must stay in order of time.
    std::uint32_t last = 0;
    for (const Record& record : records) {
        std::uint8_t small = record.small;
        // A run that fits is stored as its length less one: 1 tick gives 0 and 5 ticks give 4. A
        // longer run gets LongRunSmall as a mark, and its length follows. A run must hold at least
        // one tick, as 0 less one does not fit in the head byte.
        if (record.kind == RecordKind::Ticks)
            small = record.number > LongRunSmall ? LongRunSmall
                                                 : static_cast<std::uint8_t>(record.number - 1);
        // The kind takes the upper three bits and small the lower five, so small must stay below
        // 32 or it would spill into the kind.
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(record.kind) << 5 | small));
        appendVarint(out, (record.timeMs - last) / TimeStepMs);
        last = record.timeMs;
        switch (record.kind) {
        case RecordKind::Key:
        case RecordKind::Ticks:
            // 31 marks a number that follows in full. For a key, small is taken from the record as
            // it stands, so an edit of number alone would not reach the bytes.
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
        // The other kinds end after the head byte and the time.
        default:
            break;
        }
    }
    return out;
}

// Only the first match is replaced. A missing text throws, because a case that changed nothing
// would test the untouched pair under a wrong name.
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
    NameEditedInLineAndReplay,
    PassMarkEditedInLineAndReplay,
    LevelEditedInLineAndReplay,
    RecordsEndBeforeTheSave,
    FileTruncated,
    OtherFormatVersion,
    OtherRulesVersion,
    TypedLineWithoutReplay,
};

} // namespace

// The macro has to stand outside any namespace. Qt Test needs both types registered to carry them
// in table columns and fetch them again.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ReplayStatus)

class ReplayTamperTest : public QObject {
    Q_OBJECT

  private slots:
    void aChangedLineOrReplayGetsItsStatus_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<ReplayStatus>("status");
        // For a mismatch, the field that gave the forgery away: the played
        // game's own, whatever the file claims (empty: any reason).
        QTest::addColumn<QString>("reason");
        QTest::newRow("untouched") << Change::None << ReplayStatus::Checked << QString();
        QTest::newRow("one tick removed")
            << Change::TickRemoved << ReplayStatus::Mismatch << QString();
        QTest::newRow("one key changed")
            << Change::KeyChanged << ReplayStatus::Mismatch << QString();
        QTest::newRow("the line's score edited")
            << Change::ScoreEditedInTheLine << ReplayStatus::Mismatch << QString();
        QTest::newRow("the name edited")
            << Change::NameEditedInTheLine << ReplayStatus::Mismatch << QString();
        // A forger who rewrites the replay's copy of the line as well: each
        // field the save wrote is checked against the played game.
        QTest::newRow("score edited in the line and the replay alike")
            << Change::ScoreEditedInLineAndReplay << ReplayStatus::Mismatch
            << QStringLiteral("счёт");
        QTest::newRow("name edited in the line and the replay alike")
            << Change::NameEditedInLineAndReplay << ReplayStatus::Mismatch << QStringLiteral("имя");
        QTest::newRow("pass mark edited in the line and the replay alike")
            << Change::PassMarkEditedInLineAndReplay << ReplayStatus::Mismatch
            << QStringLiteral("отметка");
        QTest::newRow("level edited in the line and the replay alike")
            << Change::LevelEditedInLineAndReplay << ReplayStatus::Mismatch
            << QStringLiteral("сложность");
        QTest::newRow("records cut before the save")
            << Change::RecordsEndBeforeTheSave << ReplayStatus::Mismatch << QString();
        QTest::newRow("a truncated file")
            << Change::FileTruncated << ReplayStatus::Mismatch << QString();
        QTest::newRow("another format version")
            << Change::OtherFormatVersion << ReplayStatus::OtherFormat << QString();
        QTest::newRow("other rules")
            << Change::OtherRulesVersion << ReplayStatus::OtherRules << QString();
        QTest::newRow("a typed line")
            << Change::TypedLineWithoutReplay << ReplayStatus::None << QString();
    }

    void aChangedLineOrReplayGetsItsStatus() {
        QFETCH(Change, change);
        QFETCH(ReplayStatus, status);
        QFETCH(QString, reason);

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
        case Change::NameEditedInLineAndReplay:
            line = replaced(line, "Вася", "Петя");
            replay.line = line;
            break;
        case Change::PassMarkEditedInLineAndReplay:
            line = replaced(line, texts::PassMarkNotPassed, texts::PassMarkPassed);
            replay.line = line;
            break;
        case Change::LevelEditedInLineAndReplay:
            line = replaced(line, "Сложность:" + std::to_string(host.game.state.Level),
                            "Сложность:" + std::to_string(host.game.state.Level + 50));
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
            // A version this program does not know, as a later release writes it.
            fileBytes[ReplayFile::Magic.size()] = ReplayFile::CurrentFormatVersion + 1;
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
        if (!reason.isEmpty())
            QCOMPARE(QString::fromStdString(check.reason), reason);
    }

    // Players keep the replays the first release wrote, records unsqueezed:
    // they still check, and a changed byte in them still shows.
    void aReplayOfTheFirstFormatStillChecks() {
        // The build must define the macro with the path of the old replay. A file that cannot be
        // opened gives no bytes and fails the next check.
        std::ifstream file(PLIMTOK_VERSION1_REPLAY, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        QVERIFY(!bytes.empty());
        ReplayFile replay;
        QCOMPARE(decodeReplay(bytes, replay), ReplayReading::Read);
        // Without this, a sample in the current format would pass and the old one would go
        // untested.
        QCOMPARE(replay.formatVersion, ReplayFile::PlainRecordsVersion);
        QCOMPARE(checkReplay(replay.line, bytes).status, ReplayStatus::Checked);

        // Written again, it takes the current format and checks the same.
        const std::string rewritten = encodeReplay(replay);
        // The byte after the magic holds the format version. The braces reject a version that does
        // not fit in a char.
        QCOMPARE(rewritten[ReplayFile::Magic.size()], char{ReplayFile::CurrentFormatVersion});
        QCOMPARE(checkReplay(replay.line, rewritten).status, ReplayStatus::Checked);

        std::string changed = bytes;
        // Flipping one bit changes the byte whatever it held and keeps the file's length.
        changed[changed.size() / 2] ^= 0x01;
        QCOMPARE(checkReplay(replay.line, changed).status, ReplayStatus::Mismatch);
    }

    // The records of either format are held to the same 16 MiB: a file of
    // the first format claiming more is damage, not records to play.
    void recordsPastTheLimitAreDamageInEitherFormat_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("extraBytes");
        for (const int format : {1, 2}) {
            QTest::addRow("format %d, at the limit", format) << format << 0;
            QTest::addRow("format %d, a byte past it", format) << format << 1;
        }
    }

    void recordsPastTheLimitAreDamageInEitherFormat() {
        QFETCH(int, format);
        QFETCH(int, extraBytes);
        // Key records of the arrow keys, four bytes a two-record pair.
        std::string records;
        const std::size_t size = ReplayFile::MostRecordBytes + static_cast<std::size_t>(extraBytes);
        while (records.size() < size)
            records.push_back(static_cast<char>(records.size() % 2 == 0 ? 1 : 0));
        records.resize(size);
        std::string bytes(ReplayFile::Magic);
        const auto fixed = [&bytes](std::uint64_t value, int count) {
            for (int i = 0; i < count; ++i)
                bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        };
        if (format == 2) {
            ReplayFile replay;
            replay.line = "Имя:Вася";
            replay.records = records;
            bytes = encodeReplay(replay);
        } else {
            fixed(1, 2);
            fixed(0, 2);
            appendText(bytes, "Имя:Вася");
            appendText(bytes, records);
            fixed(0, 8);
            fixed(hashOf(bytes), 8);
        }
        ReplayFile read;
        QCOMPARE(decodeReplay(bytes, read),
                 extraBytes == 0 ? ReplayReading::Read : ReplayReading::Damaged);
    }

    // The squeezed records must unpack to exactly the length the file gives:
    // a block that was swapped, cut or given the wrong length is damage, even
    // with the file's checksum made to fit.
    void squeezedRecordsThatDoNotUnpackAreDamage_data() {
        QTest::addColumn<int>("lengthChange");
        QTest::addColumn<bool>("cutBlock");
        // This row must read well: it shows that the rebuilding is right, so the other rows fail
        // for their own change only.
        QTest::newRow("as written") << 0 << false;
        QTest::newRow("one byte more promised") << 1 << false;
        QTest::newRow("one byte less promised") << -1 << false;
        QTest::newRow("block cut short") << 0 << true;
    }

    void squeezedRecordsThatDoNotUnpackAreDamage() {
        QFETCH(int, lengthChange);
        QFETCH(bool, cutBlock);
        SavingHost host;
        host.game.startOrResume();
        for (int tick = 0; tick < 40; ++tick) {
            host.game.KeyDown(tick % 2 == 0 ? 40 : 38);
            host.game.BoardTick();
        }
        host.game.saveResult();
        const std::string written = encodeReplay(host.replay);

        // Rebuilt by hand: the header and line as written, then the records' length
        // and block, the state hash and a checksum that fits.
        ReplayFile read;
        QCOMPARE(decodeReplay(written, read), ReplayReading::Read);
        QCOMPARE(read.records, host.replay.records);
        std::string head(ReplayFile::Magic);
        // The four bytes between the magic and the line are copied unchanged.
        head += written.substr(ReplayFile::Magic.size(), 4);
        appendText(head, host.replay.line);
        // head is now exactly as long as the part it copies, so rest begins at the records'
        // length.
        std::string rest = written.substr(head.size());
        VarintReader in(rest);
        std::uint64_t length = 0;
        // A view and no copy, so rest must stay unchanged until forged is complete.
        std::string_view block;
        QVERIFY(in.varint(length) && in.text(block));
        // The stored length is that of the unpacked records, not of the block.
        QCOMPARE(length, host.replay.records.size());
        std::string forged = head;
        appendVarint(forged,
                     static_cast<std::uint64_t>(static_cast<long long>(length) + lengthChange));
        appendText(forged, cutBlock ? block.substr(0, block.size() - 1) : block);
        // These eight bytes are the state hash. The old checksum after them is left behind.
        forged += rest.substr(in.position(), 8);
        const std::uint64_t checksum = hashOf(forged);
        // The checksum covers all bytes before it and is written lowest byte first: 0x0102 would
        // give 02, 01 and six zeros.
        for (int i = 0; i < 8; ++i)
            forged.push_back(static_cast<char>((checksum >> (8 * i)) & 0xff));
        if (lengthChange == 0 && !cutBlock)
            QCOMPARE(forged, written);
        ReplayFile forgedRead;
        QCOMPARE(decodeReplay(forged, forgedRead),
                 lengthChange == 0 && !cutBlock ? ReplayReading::Read : ReplayReading::Damaged);
    }
};

QTEST_APPLESS_MAIN(ReplayTamperTest)
#include "ReplayTamperTest.moc"
