// SPDX-License-Identifier: GPL-3.0-or-later
// Changes another program makes at the worst instants of a save, injected at
// exactly those instants: just before the save's rename (when its look at
// the file is all that keeps the other program's lines, as it is whenever
// the folder's lock could not be had), and just after the lock was taken
// (when "Rating.dat" may already lead somewhere else).

#include "RatingText.h"
#include "RtfWriter.h"
#include "SaveMoments.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

using Lines = std::vector<std::string>;

const std::string RatingFile = "Rating.dat";
const Lines OldLines{"Имя:Вася Счет:100", "Имя:Петя Счет:200"};

Lines sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// How another program changes the rating file.
enum class Change { Append, RewriteInPlace, ReplaceByAnotherFile };

void makeChange(Change change) {
    Lines theirs = OldLines;
    theirs.emplace_back("Имя:Оля Счет:300");
    switch (change) {
    case Change::Append: { // as ">>" does
        const int fd = ::open(RatingFile.c_str(), O_WRONLY | O_APPEND);
        const std::string text = "theirs\r\n";
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            QFAIL("cannot append");
        ::close(fd);
        break;
    }
    case Change::RewriteInPlace: // as an editor that truncates and writes does
        writeBytes(RatingFile, writeRtfDocument(theirs));
        break;
    case Change::ReplaceByAnotherFile: // as an editor that saves beside and renames does
        writeBytes("Rating.dat.theirs", writeRtfDocument(theirs));
        if (std::rename("Rating.dat.theirs", RatingFile.c_str()) != 0)
            QFAIL("cannot rename");
        break;
    }
}

// Runs `act` the first time the save reaches `moment`.
SaveMomentWatcher once(SaveMoment moment, std::function<void()> act) {
    return SaveMomentWatcher([moment, act = std::move(act), done = false](SaveMoment now) mutable {
        if (now == moment && !done) {
            done = true;
            act();
        }
    });
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(std::vector<std::string>)

class SaveMomentTest : public QObject {
    Q_OBJECT

  private slots:
    void aChangeJustBeforeTheRenameKeepsEveryLineOfBoth_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Lines>("theirs");
        QTest::newRow("a line appended") << Change::Append << Lines{"theirs"};
        QTest::newRow("the file rewritten in place")
            << Change::RewriteInPlace << Lines{"Имя:Оля Счет:300"};
        QTest::newRow("the file replaced by another")
            << Change::ReplaceByAnotherFile << Lines{"Имя:Оля Счет:300"};
    }
    void aChangeJustBeforeTheRenameKeepsEveryLineOfBoth() {
        QFETCH(Change, change);
        QFETCH(Lines, theirs);
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        writeBytes(RatingFile, writeRtfDocument(OldLines));
        int changes = 0;
        const SaveMomentWatcher watcher = once(SaveMoment::BeforeReplace, [&] {
            makeChange(change);
            ++changes;
        });

        SaveRating(RatingFile, "ours");

        QCOMPARE(changes, 1);
        Lines expected = OldLines;
        expected.insert(expected.end(), theirs.begin(), theirs.end());
        expected.emplace_back("ours");
        // Lines appended during the save may come after the save's own.
        QCOMPARE(sorted(readRatingLines(readBytes(RatingFile))), sorted(expected));
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"Rating.dat"});
    }

    // The link is read once before the lock is taken; by the time it is
    // had, the player may have pointed "Rating.dat" at another file.
    void aLinkChangedWhileTheLockWasTakenLeadsTheSaveToItsNewFile() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir().mkdir("old") && QDir().mkdir("new"));
        writeBytes("old/Rating.dat", writeRtfDocument({"in the old file"}));
        writeBytes("new/Rating.dat", writeRtfDocument({"in the new file"}));
        QVERIFY(::symlink("old/Rating.dat", RatingFile.c_str()) == 0);
        const SaveMomentWatcher watcher = once(SaveMoment::LockTaken, [] {
            // Swapped in one step, as `ln -sfT` does.
            QVERIFY(::symlink("new/Rating.dat", "Rating.dat.link") == 0);
            QVERIFY(std::rename("Rating.dat.link", RatingFile.c_str()) == 0);
        });

        SaveRating(RatingFile, "ours");

        QCOMPARE(readRatingLines(readBytes("new/Rating.dat")), (Lines{"in the new file", "ours"}));
        QCOMPARE(readRatingLines(readBytes("old/Rating.dat")), Lines{"in the old file"});
    }
};

QTEST_GUILESS_MAIN(SaveMomentTest)
#include "SaveMomentTest.moc"
