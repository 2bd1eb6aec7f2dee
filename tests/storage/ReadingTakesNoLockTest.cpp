// SPDX-License-Identifier: GPL-3.0-or-later
// Only a save takes the folder's lock: reading the rating file to show it
// takes none, so a reader never waits for a save and never makes one wait.
// The test stands between the code and the C library's flock, and counts.

#include "FlockCounter.h"
#include "LoadRatingLines.h"
#include "RtfWriter.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

class ReadingTakesNoLockTest : public QObject {
    Q_OBJECT

  private slots:
    void readingTheFileTakesNoLockWhereASaveTakesOne() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        writeBytes("Rating.dat", writeRtfDocument({"Имя:Вася", "Имя:Петя"}));

        resetFlockCalls();
        QCOMPARE(loadRatingLines("Rating.dat"), (std::vector<std::string>{"Имя:Вася", "Имя:Петя"}));
        QCOMPARE(flockCalls(), 0);

        SaveRating("Rating.dat", "Имя:Оля");
        QVERIFY(flockCalls() > 0);
        QCOMPARE(loadRatingLines("Rating.dat"),
                 (std::vector<std::string>{"Имя:Вася", "Имя:Петя", "Имя:Оля"}));
    }

    void aFileThatCannotBeShownSaysWhy() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        QString missing;
        try {
            loadRatingLines("Rating.dat");
        } catch (const std::exception& error) {
            missing = error.what();
        }
        QCOMPARE(missing, "Cannot open file Rating.dat");
        writeBytes("Rating.dat", std::string(100, 'a'));
        QString tooLarge;
        try {
            loadRatingLines("Rating.dat", RatingLimits{.bytes = 99, .lines = 10});
        } catch (const std::exception& error) {
            tooLarge = error.what();
        }
        QCOMPARE(tooLarge, "Failed to Load Stream");
    }
};

QTEST_GUILESS_MAIN(ReadingTakesNoLockTest)
#include "ReadingTakesNoLockTest.moc"
