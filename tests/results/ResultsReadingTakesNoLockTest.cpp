// SPDX-License-Identifier: GPL-3.0-or-later
// The results window's reading of the rating file takes no lock, so it
// never waits for a save and never makes one wait. The test stands between
// the code and the C library's flock, and counts.

#include "FlockCounter.h"
#include "ResultsFile.h"
#include "RtfWriter.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

class ResultsReadingTakesNoLockTest : public QObject {
    Q_OBJECT

  private slots:
    void readingTakesNoLockWhereASaveTakesOne() {
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        const std::string line =
            "Имя:Вася Дата:05.03.2024 07:08:09 Прошел! не жулил! Счет:400 Сложность:60";
        writeBytes("Rating.dat", writeRtfDocument({line}));

        resetFlockCalls();
        const LoadedResults loaded = loadResultsFile("Rating.dat");
        QVERIFY(loaded.table);
        QCOMPARE(loaded.table->results().size(), 1u);
        QCOMPARE(flockCalls(), 0);

        // The counting works: the save does take the lock.
        SaveRating("Rating.dat", line);
        QVERIFY(flockCalls() > 0);
    }
};

QTEST_GUILESS_MAIN(ResultsReadingTakesNoLockTest)
#include "ResultsReadingTakesNoLockTest.moc"
