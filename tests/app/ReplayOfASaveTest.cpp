// SPDX-License-Identifier: GPL-3.0-or-later
// A save from the game's window leaves a replay in the player's state folder
// that checks the saved line, in place before the line is; a replay that
// cannot be written leaves the save alone and says so on standard error; a
// save that fails takes its replay away again.

#include "GameFolder.h"
#include "MainWindow.h"
#include "PlatformError.h"
#include "RatingFileCheck.h"
#include "ReplayFolderPath.h"
#include "SaveMoments.h"
#include "WindowTest.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <iostream>
#include <sstream>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// Standard error, caught for the life of the object.
class CaughtErrors {
  public:
    CaughtErrors() : previous_(std::cerr.rdbuf(caught_.rdbuf())) {}
    ~CaughtErrors() { std::cerr.rdbuf(previous_); }
    std::string text() const { return caught_.str(); }

  private:
    std::ostringstream caught_;
    std::streambuf* previous_;
};

void playAShortGame(MainWindow& form, ModalAnswerer& answerer) {
    answerer.then(ModalAnswerer::typeName("Ann"));
    QTest::mouseClick(form.parts().startArrow, Qt::LeftButton, {}, QPoint(40, 15));
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Space, Qt::Key_Up}) {
        QTest::keyClick(&form, key);
        emit form.parts().tickTimer->timeout();
        emit form.parts().redrawTimer->timeout();
    }
}

QStringList replayFiles() {
    return QDir(QString::fromStdString(replayFolderPath())).entryList(QDir::Files);
}

} // namespace

class ReplayOfASaveTest : public WindowTest {
    Q_OBJECT

  private slots:
    void aSavedLineIsCheckedAndTheSameLineEditedIsNot() {
        GameFolder folder;
        const QString state = folder.path() + "/state";
        qputenv("XDG_STATE_HOME", state.toUtf8());
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        playAShortGame(form, answerer);
        form.parts().saveResultAction->trigger();
        // The other picture set is in the replay too; the check takes no notice.
        form.parts().switchPictureSetAction->trigger();
        QTest::mouseClick(form.parts().startArrow, Qt::LeftButton, {}, QPoint(40, 15));
        emit form.parts().tickTimer->timeout();
        form.parts().saveResultAction->trigger();

        const std::string replays = replayFolderPath();
        QCOMPARE(QString::fromStdString(replays), state + "/plimtok/replays");
        // Two saves in the same second write the same line, and one replay.
        const auto lines = folder.ratingLines();
        QCOMPARE(lines.size(), std::size_t{2});
        QCOMPARE(QDir(QString::fromStdString(replays)).entryList(QDir::Files).size(),
                 lines[0] == lines[1] ? 1 : 2);
        std::ostringstream out, errors;
        QCOMPARE(verifyRatingFile("Rating.dat", replays, out, errors), int{VerifyAllMatch});
        const QStringList statuses =
            QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(statuses.size(), 2);
        for (const QString& status : statuses)
            QVERIFY2(status.startsWith(QString::fromUtf8("проверен\tИмя:Ann ")),
                     qPrintable(status));

        // The name edited in both lines, as a word processor would.
        QFile rating("Rating.dat");
        QVERIFY(rating.open(QIODevice::ReadOnly));
        QByteArray bytes = rating.readAll();
        rating.close();
        const QByteArray edited = bytes.replace("Ann", "Bob");
        QVERIFY(rating.open(QIODevice::WriteOnly | QIODevice::Truncate));
        rating.write(edited);
        rating.close();
        std::ostringstream editedOut;
        QCOMPARE(verifyRatingFile("Rating.dat", replays, editedOut, errors), int{VerifyMismatch});
        const QString editedStatus = QString::fromStdString(editedOut.str());
        QVERIFY2(editedStatus.startsWith(QString::fromUtf8("не сходится\tИмя:Bob ")),
                 qPrintable(editedStatus));
        QVERIFY(errors.str().empty());
    }

    // Whoever reads the line the moment it is there (the results window,
    // --verify, --send) finds its replay: the replay is in place before the
    // save even takes the game folder's lock.
    void theReplayIsInPlaceBeforeTheLineIsSaved() {
        GameFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        playAShortGame(form, answerer);
        QStringList replaysWhenLocked{"the save never took the lock"};
        {
            const SaveMomentWatcher watcher([&](SaveMoment moment) {
                if (moment == SaveMoment::LockTaken)
                    replaysWhenLocked = replayFiles();
            });
            form.parts().saveResultAction->trigger();
        }
        QCOMPARE(replaysWhenLocked.size(), 1);
        QVERIFY2(replaysWhenLocked[0].endsWith(".plimtok-replay"),
                 qPrintable(replaysWhenLocked[0]));
        QCOMPARE(replayFiles(), replaysWhenLocked);
        std::ostringstream out, errors;
        QCOMPARE(verifyRatingFile("Rating.dat", replayFolderPath(), out, errors),
                 int{VerifyAllMatch});
    }

    // A replay would prove a line that is nowhere: a failed save leaves none.
    void aSaveThatFailsLeavesNoReplay() {
        GameFolder folder;
        qputenv("XDG_STATE_HOME", (folder.path() + "/state").toUtf8());
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        playAShortGame(form, answerer);
        answerer.then(ModalAnswerer::ok());
        {
            const SaveMomentWatcher watcher([](SaveMoment moment) {
                if (moment == SaveMoment::BeforeReplace)
                    throw PlatformError("No space left on device");
            });
            form.parts().saveResultAction->trigger();
        }
        QCOMPARE(answerer.seen.size(), std::size_t{2}); // the name dialog, the error box
        QCOMPARE(answerer.seen.back().text, QString("No space left on device."));
        QCOMPARE(folder.ratingLines().size(), std::size_t{0});
        QCOMPARE(replayFiles(), QStringList{});
    }

    void aReplayThatCannotBeWrittenLeavesTheSaveAlone() {
        GameFolder folder;
        // A file where the state folder should be.
        QFile blocker(folder.path() + "/state");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_STATE_HOME", blocker.fileName().toUtf8());
        MainWindow form;
        CaughtErrors caught;
        form.parts().saveResultAction->trigger();
        QCOMPARE(folder.ratingLines().size(), std::size_t{1});
        QVERIFY(answerer.seen.empty());
        QVERIFY2(caught.text().find("no replay is kept of this result") != std::string::npos,
                 caught.text().c_str());
    }
};

QTEST_MAIN(ReplayOfASaveTest)
#include "ReplayOfASaveTest.moc"
