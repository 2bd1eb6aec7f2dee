// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "WindowTest.h"

#include <QFile>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {
// What the player sees of the status column and the board, as painted now.
QImage seen(MainWindow& form) {
    return form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the start arrow is painted on top of whatever lies beneath it.
bool arrowIsSeen(MainWindow& form) {
    const QImage arrow = form.startArrow->picture().convertToFormat(QImage::Format_RGB32);
    return seen(form).copy(form.startArrow->geometry()) == arrow;
}

void startGame(MainWindow& form) {
    form.game.state.PlayerName = "Ann";
    form.newGameAction->trigger();
    emit form.redrawTimer->timeout();
}
} // namespace

// What the window shows while no frame is drawn: at the start of a game
// before its first frame, and whenever the frames stop.
class BoardBetweenFramesTest : public WindowTest {
    Q_OBJECT

  private slots:
    // Before the first frame of a new game, the old board, the arrow and the
    // old field values must not show, not even for a frame.
    void aNewGameShowsItsOwnBoardBeforeItsFirstFrame_data() {
        QTest::addColumn<bool>("afterALoss");
        QTest::newRow("\"Новая игра\" after a pause") << false;
        QTest::newRow("the arrow after a loss") << true;
    }
    void aNewGameShowsItsOwnBoardBeforeItsFirstFrame() {
        QFETCH(bool, afterALoss);
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        startGame(form);
        if (afterALoss) {
            answerer.then(ModalAnswerer::ok());
            form.game.state.TimeLeft = 0;
            emit form.tickTimer->timeout();
            QVERIFY(form.game.state.GameOver);
            QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(40, 15));
        } else {
            form.pauseAction->trigger();
            form.newGameAction->trigger();
        }
        QVERIFY(form.titleView->isHidden());
        const QImage beforeTheFirstFrame = seen(form);
        emit form.redrawTimer->timeout();
        QVERIFY(beforeTheFirstFrame == seen(form));
    }

    // While no frames are drawn, the arrow is the only way back into the
    // game: it must show on top of the board.
    void theArrowShowsWhenACrashLeavesTheGamePausedWithoutTheTitle() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGame(form);
        QVERIFY(!arrowIsSeen(form));
        auto& state = form.game.state;
        state.cell(state.PlayerRow, state.PlayerCol + 1) = CellEnemy;
        QFile::remove("boom.bmp");
        answerer.then(ModalAnswerer::ok());
        emit form.tickTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QVERIFY(form.titleView->isHidden());
        QVERIFY(arrowIsSeen(form));
    }

    void theArrowShowsWhilePausedWithoutATitlePicture() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGame(form);
        QFile::remove("begin.bmp");
        answerer.then(ModalAnswerer::ok());
        form.pauseAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QVERIFY(!form.redrawTimer->isEnabled());
        QVERIFY(arrowIsSeen(form));
    }

    void theArrowShowsWhileAFrameFailsAndHidesOnceFramesAreDrawnAgain() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGame(form);
        QVERIFY(QFile::rename("nebo.bmp", "nebo.bmp.away"));
        bool arrowWhileTheBoxIsOpen = false;
        answerer.onOpen = [&](QWidget*) { arrowWhileTheBoxIsOpen = arrowIsSeen(form); };
        answerer.then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QVERIFY(arrowWhileTheBoxIsOpen);
        QVERIFY(QFile::rename("nebo.bmp.away", "nebo.bmp"));
        emit form.redrawTimer->timeout();
        QVERIFY(!arrowIsSeen(form));
    }
};

QTEST_MAIN(BoardBetweenFramesTest)
#include "BoardBetweenFramesTest.moc"
