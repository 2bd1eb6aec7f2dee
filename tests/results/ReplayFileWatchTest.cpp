// SPDX-License-Identifier: GPL-3.0-or-later
// plimtok-results --watch FILE: a replay file from anywhere opens in the
// watcher and plays to its save; anything else is refused with a sentence.
#include "ReplayFileWatch.h"
#include "PlayedReplay.h"
#include "ReplayFile.h"
#include "ReplayWatchWindow.h"
#include "RulesVersion.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace plimtok;
using plimtok::test::ScratchFolder;
using plimtok::test::writeBytes;

// Records one played replay, writes it to a scratch folder as it is or damaged in a chosen way,
// and hands each file to watchReplayFile. The unaltered bytes must give a window that plays
// through to the save without divergence. Each altered or unsuitable path must give no window and
// a refusal sentence that names the path and carries the reason set in its data row. The replay
// must be recorded before the data rows are built, since most of them are cut or edited from it.
class ReplayFileWatchTest : public QObject {
    Q_OBJECT

    ScratchFolder scratch_;
    std::string replay_;

    // Returns the full path, so a data row can write its file and name it in one expression.
    std::string file(const char* name, const std::string& bytes) {
        const std::string path = scratch_.filePath(name).toStdString();
        writeBytes(path, bytes);
        return path;
    }

    // The replay with its file header and the line as given, re-encoded.
    std::string changed(const std::function<void(ReplayFile&)>& change) {
        ReplayFile replay;
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // string; qFatal ends the run instead.
        if (decodeReplay(replay_, replay) != ReplayReading::Read)
            qFatal("the played replay does not decode");
        change(replay);
        return encodeReplay(replay);
    }

  private slots:
    // Qt Test runs this once, before any data function, so replay_ is filled when the rows below
    // copy it.
    void initTestCase() {
        test::PlayPlan plan;
        plan.milliseconds = 90'000;
        plan.name = "Смотритель";
        replay_ = test::playedReplay(plan);
    }

    void aDownloadedReplayPlaysToItsSave() {
        const QString path = QString::fromStdString(file("plimtok-7.plimtok-replay", replay_));
        const ReplayWatchOutcome outcome = watchReplayFile(path, scratch_.path());
        QVERIFY2(outcome.window, qPrintable(outcome.whyNot));
        // The outcome holds a plain pointer; owning it here deletes the window even when a failed
        // check returns early.
        const std::unique_ptr<ReplayWatchWindow> window(outcome.window);
        QVERIFY(window->isVisible());
        // No save yet, so the one found after playing must come from the playing itself.
        QVERIFY(!window->run().save());
        window->playUntil(window->endMs());
        QVERIFY(window->run().finished());
        QVERIFY(window->run().save());
        QCOMPARE(window->run().save().value_or(SaveReached{}).playerName, "Смотритель");
        QVERIFY(window->run().divergence().empty());
    }

    void aFileThatIsNoGoodReplayIsRefusedWithASentence_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("because");
        QTest::newRow("missing") << scratch_.filePath("nowhere.plimtok-replay") << "нет";
        QDir(scratch_.path()).mkdir("folder.plimtok-replay");
        QTest::newRow("a folder") << scratch_.filePath("folder.plimtok-replay") << "";
        // The explicit length 16 keeps the zero bytes; without it the string would end at the
        // first one, after 8 bytes.
        QTest::newRow("a picture named as a replay")
            << QString::fromStdString(
                   file("picture.plimtok-replay", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)))
            << "не запись игры ПЛИМТОК";
        QTest::newRow("cut short")
            << QString::fromStdString(
                   file("cut.plimtok-replay", replay_.substr(0, replay_.size() / 2)))
            << "повреждена";
        std::string flipped = replay_;
        // Flips a single bit and leaves the size alone, unlike the cut file above.
        flipped[flipped.size() / 2] ^= 0x20;
        QTest::newRow("a byte changed")
            << QString::fromStdString(file("flipped.plimtok-replay", flipped)) << "повреждена";
        std::string newer = replay_;
        // Changed in place without re-encoding, yet the expected reason is the format and not
        // damage.
        newer[8] = 99;
        QTest::newRow("a later format")
            << QString::fromStdString(file("newer.plimtok-replay", newer)) << "другого формата";
        // Re-encoded after the change, so the refusal has to come from the rules version and not
        // from damaged bytes.
        QTest::newRow("other rules")
            << QString::fromStdString(file("rules.plimtok-replay", changed([](ReplayFile& r) {
                                               r.rulesVersion = RulesVersion + 1;
                                           })))
            << "других правил";
        QTest::newRow("its line edited")
            << QString::fromStdString(file("edited.plimtok-replay", changed([](ReplayFile& r) {
                                               const auto at = r.line.find("Смотритель");
                                               // Positions and sizes are in UTF-8 bytes: 20 bytes
                                               // for the ten letters are replaced by 14 for the
                                               // seven.
                                               r.line.replace(at, std::string("Смотритель").size(),
                                                              "Чемпион");
                                           })))
            << "не сходится";
    }

    void aFileThatIsNoGoodReplayIsRefusedWithASentence() {
        QFETCH(QString, path);
        QFETCH(QString, because);
        const ReplayWatchOutcome outcome = watchReplayFile(path, scratch_.path());
        QVERIFY(!outcome.window);
        QVERIFY2(outcome.whyNot.startsWith("Файл «" + path + "» не открыть: "),
                 qPrintable(outcome.whyNot));
        QVERIFY2(outcome.whyNot.contains(because), qPrintable(outcome.whyNot));
        QVERIFY(outcome.whyNot.endsWith('.'));
    }
};

QTEST_MAIN(ReplayFileWatchTest)
#include "ReplayFileWatchTest.moc"
