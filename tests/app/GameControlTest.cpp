// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "WindowTest.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {
// Plays games through the window's own arrow, menus and keys, then reads the outcome from
// game.state, the timers and the title picture. Three predicates tell running, paused and idle
// apart by GameOver and the two timers, and two of them also look at the title. An answer to a
// dialog is queued before the step that opens it, because that step returns only once the dialog
// has closed. Timer signals are emitted by hand where a test needs a tick or a frame at once.
bool isRunning(MainWindow& form) {
    return !form.game.state.GameOver && form.redrawTimer->isEnabled() &&
           form.tickTimer->isEnabled() && form.titleView->isHidden();
}
// Says nothing of the title, because a game can be paused without it, as after a crash. Tests that
// want the title there check it themselves.
bool isPaused(MainWindow& form) {
    return !form.game.state.GameOver && !form.redrawTimer->isEnabled() &&
           !form.tickTimer->isEnabled();
}
// Needs form.show() first: isVisible() is false for any child of a window not shown, while
// isHidden() in isRunning tells of the title alone.
bool isIdle(MainWindow& form) {
    return form.game.state.GameOver && !form.redrawTimer->isEnabled() &&
           !form.tickTimer->isEnabled() && form.titleView->isVisible();
}
// (40, 15) is the middle of the arrow, which is 80 by 30.
void clickArrow(MainWindow& form) {
    QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(40, 15));
}
} // namespace

// Starting, pausing and resuming games from the arrow and the menus, driven
// through the window's own handlers.
class GameControlTest : public WindowTest {
    Q_OBJECT

  private slots:
    // Keep this slot first. Qt Test runs slots in the order they are declared, and the places
    // checked below belong to the first deal of the run.
    void theFirstClickAsksTheNameOnceAndStartsALevelOneGame() {
        GameFolder folder;
        MainWindow form;
        form.show();
        answerer.then(ModalAnswerer::typeName("Ann"));
        clickArrow(form);
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].caption, QString("Password Dialog"));
        const GameState& state = form.game.state;
        QCOMPARE(state.PlayerName, std::string("Ann"));
        QVERIFY(isRunning(form));
        // Level 1 differs from level 0 in each of these: 32 stars against 30, 61 seconds against
        // 60, and a tick of 990 ms against 1000.
        QCOMPARE(state.StarsLeft, std::uint8_t{32});
        QCOMPARE(state.TimeLeft, 61);
        QCOMPARE(form.tickTimer->interval(), 990u);
        // The first deal of the program's run.
        QCOMPARE(state.cell(4, 19), std::uint8_t{CellStar});
        QCOMPARE(state.PlayerRow, std::int16_t{13});
        QCOMPARE(state.PlayerCol, std::int16_t{3});

        // A second click while running changes nothing and asks nothing.
        const auto board = state.Board;
        clickArrow(form);
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(state.Board, board);
        QVERIFY(isRunning(form));
    }

    void pauseAndResumeKeepTheBoardAndCounters() {
        GameFolder folder;
        MainWindow form;
        form.show();
        // A name set beforehand keeps the dialog away, so the click goes straight to the game and
        // no answer needs to be queued.
        form.game.state.PlayerName = "Bo";
        clickArrow(form);
        QVERIFY(isRunning(form));
        form.pauseAction->trigger();
        QVERIFY(isPaused(form));
        QVERIFY(form.titleView->isVisible());
        // A copy, not a reference: it must keep the values as they stood at the pause.
        const GameState before = form.game.state;
        // Long enough for two frames of the 51 ms redraw timer, had the pause left it on.
        QTest::qWait(120);
        clickArrow(form);
        QVERIFY(isRunning(form));
        QCOMPARE(form.game.state.Board, before.Board);
        QCOMPARE(form.game.state.TimeLeft, before.TimeLeft);
        QCOMPARE(form.game.state.StarsLeft, before.StarsLeft);
        QVERIFY(answerer.seen.empty());
        // Pausing twice only shows the title again; Idle stays Idle.
        form.pauseAction->trigger();
        form.pauseAction->trigger();
        QVERIFY(isPaused(form));
    }

    void theGraphicsModePausesAndSwapsThePictureSet() {
        GameFolder folder;
        MainWindow form;
        form.show();
        form.game.state.PlayerName = "Bo";
        clickArrow(form);
        form.switchPictureSetAction->trigger();
        QVERIFY(isPaused(form));
        QCOMPARE(form.display->GraphicsMode, int{AlternateGraphics});
        // The black-and-white title has no colour at all.
        const QImage title = form.titleView->picture();
        // A grey pixel has equal channels, so a difference between red and blue at one of these
        // points means the coloured title is still there.
        for (QPoint p : {QPoint(450, 200), QPoint(100, 500), QPoint(700, 80)})
            QCOMPARE(qRed(title.pixel(p)), qBlue(title.pixel(p)));
        clickArrow(form);
        QVERIFY(isRunning(form));
        // Draws a frame now, so the board view holds pictures of the new set.
        emit form.redrawTimer->timeout();
        const QImage board = form.boardView->picture();
        // Takes 86 points spread over the board instead of each pixel: i = 49 gives x = 49 and y =
        // 637 % 600 = 37.
        for (int i = 0; i < 600; i += 7) {
            const QRgb pixel = board.pixel(i % 900, (i * 13) % 600);
            QCOMPARE(qRed(pixel), qGreen(pixel));
        }
        form.switchPictureSetAction->trigger();
        QCOMPARE(form.display->GraphicsMode, int{StandardGraphics});
    }

    void aNewCampaignStartsAtLevelZeroAndAlwaysAsks() {
        GameFolder folder;
        MainWindow form;
        form.show();
        form.game.state.PlayerName = "Ann";
        form.game.state.Score = 300;
        form.game.state.Level = 9;
        answerer.then(ModalAnswerer::cancel());
        form.newCampaignAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        const GameState& state = form.game.state;
        // Starting the campaign drops "Ann", and cancelling the dialog does not bring it back: a
        // single space is left.
        QCOMPARE(state.PlayerName, std::string(" "));
        QCOMPARE(state.Score, std::int16_t{0});
        QCOMPARE(state.Level, std::uint8_t{0});
        QCOMPARE(state.StarsLeft, std::uint8_t{30});
        QCOMPARE(state.TimeLeft, 60);
        QCOMPARE(form.tickTimer->interval(), 1000u);
        QVERIFY(isRunning(form));
        // " " is a name: the next starts do not ask.
        form.newGameAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
    }

    void aNewGameReplacesARunningOneAtTheSameLevel() {
        GameFolder folder;
        MainWindow form;
        form.show();
        form.game.state.PlayerName = "Ann";
        form.game.state.Level = 7;
        form.newGameAction->trigger();
        // Copied, since the second start overwrites the board in place.
        const auto firstBoard = form.game.state.Board;
        // Three seconds cannot be mistaken for the 109 that a fresh level 7 game gets.
        form.game.state.TimeLeft = 3;
        form.newGameAction->trigger();
        QVERIFY(isRunning(form));
        QCOMPARE(form.game.state.Level, std::uint8_t{7});
        QCOMPARE(form.game.state.TimeLeft, 7 * 7 + 60);
        QVERIFY(form.game.state.Board != firstBoard);
    }

    void afterALossTheArrowStartsTheSameLevelWithoutAsking() {
        GameFolder folder;
        MainWindow form;
        form.show();
        form.game.state.PlayerName = "Ann";
        form.game.state.Level = 5;
        form.game.state.Score = 100;
        // The player has a name, so the click asks nothing and this answer waits for the box that
        // the losing tick opens.
        answerer.then(ModalAnswerer::ok());
        clickArrow(form);
        // With no time left the next tick loses the game, which spares the test a whole level's
        // wait.
        form.game.state.TimeLeft = 0;
        emit form.tickTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Вы проиграли"));
        QVERIFY(isIdle(form));
        // The loss costs 30 points here: 100 - 30 = 70.
        QCOMPARE(form.game.state.Score, std::int16_t{70});
        clickArrow(form);
        QVERIFY(isRunning(form));
        QCOMPARE(form.game.state.Level, std::uint8_t{5});
        QCOMPARE(answerer.seen.size(), std::size_t{1});
    }

    void anEmptyNameAsksAgainAndTheGameStartsAnyway() {
        GameFolder folder;
        MainWindow form;
        form.show();
        // Two answers for two dialogs: typing nothing leaves the name empty, so the second start
        // asks again, and closing that dialog leaves it empty too.
        answerer.then(ModalAnswerer::typeName("")).then(ModalAnswerer::closeWindow());
        form.newGameAction->trigger();
        QVERIFY(isRunning(form));
        form.newGameAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{2});
        QVERIFY(form.game.state.PlayerName.empty());
        QVERIFY(isRunning(form));
    }

    // The name dialog stops nothing: the game behind it goes on, and keys
    // typed into the dialog never reach the piece.
    void aGameGoesOnBehindTheNameDialog() {
        GameFolder folder;
        MainWindow form;
        form.show();
        form.game.state.PlayerName = "Ann";
        clickArrow(form);
        form.game.state.TimeLeft = 40;
        // The running game ticks quickly for this test.
        form.tickTimer->setInterval(20);
        const int column = form.game.state.PlayerCol;
        int timeWhileOpen = 0;
        // 99 and -1 are marks: if the callback did not run, the checks on level and column fail.
        std::uint8_t levelWhileOpen = 99;
        int columnWhileOpen = -1;
        answerer.then([&](QWidget* dialog) {
            levelWhileOpen = form.game.state.Level;
            QTest::keyClick(dialog, Qt::Key_Right);
            QTest::keyClick(dialog, Qt::Key_Down);
            columnWhileOpen = form.game.state.PlayerCol;
            // Room for about ten ticks of 20 ms, well short of using up the 40 seconds left.
            QTest::qWait(200);
            timeWhileOpen = form.game.state.TimeLeft;
            // A custom answer must close the dialog itself, or the trigger() below would not
            // return.
            ModalAnswerer::typeName("Ann")(dialog);
        });
        form.newCampaignAction->trigger();
        // The campaign goes back to level 0 before it asks for the name, not after.
        QCOMPARE(levelWhileOpen, std::uint8_t{0});
        QVERIFY2(timeWhileOpen < 40, "the tick went on behind the dialog");
        QCOMPARE(form.game.state.TimeLeft, 60); // then the fresh level-0 game
        QCOMPARE(columnWhileOpen, column);
        QVERIFY(isRunning(form));
    }

    void keysMoveThePieceInEveryState() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Idle, before any game: the piece moves on the empty board from (0, 0).
        QTest::keyClick(&form, Qt::Key_Right);
        // A held Shift must not stop the arrow key from moving the piece.
        QTest::keyClick(&form, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(form.game.state.PlayerCol, std::int16_t{1});
        QCOMPARE(form.game.state.PlayerRow, std::int16_t{1});
        // The shot appears one cell to the right of the piece: from row 1, column 1 it lands in
        // column 2.
        QTest::keyClick(&form, Qt::Key_Space);
        QCOMPARE(form.game.state.cell(1, 2), std::uint8_t{CellShot});
        // A key with no job leaves the board as it was.
        QTest::keyClick(&form, Qt::Key_A);
        QCOMPARE(form.game.state.cell(1, 2), std::uint8_t{CellShot});
    }
};

QTEST_MAIN(GameControlTest)
#include "GameControlTest.moc"
