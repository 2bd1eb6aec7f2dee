// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "WindowTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {
// A running game with the piece at (row, col) on an otherwise empty board.
void startGameWithPieceAt(MainWindow& form, int row, int col) {
    form.game.state.PlayerName = "Ann";
    // The new game has to start first, because the lines below overwrite the board and position it
    // set up. StarsLeft keeps its value, so the emptied board does not count as won; tests that
    // want a win set StarsLeft to 0 themselves.
    form.newGameAction->trigger();
    auto& state = form.game.state;
    state.Board.fill(CellEmpty);
    state.PlayerRow = static_cast<std::int16_t>(row);
    state.PlayerCol = static_cast<std::int16_t>(col);
    // The piece is recorded twice, as coordinates and as a board cell, and the two must agree.
    state.cell(row, col) = CellPlayer;
}

// Answers to a box as a player gives them: a key pressed on its window,
// delivered the way the platform delivers it, or its window's close box.
ModalAnswerer::Answer pressEsc() {
    // The event goes to the box's QWindow and not to the widget, so it passes through Qt's own
    // window handling. The window handle exists once the box has been shown, which is when an
    // answer runs.
    return [](QWidget* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); };
}
ModalAnswerer::Answer closeBox() {
    return [](QWidget* box) {
        // sendEvent delivers the event before it returns, so a local event object lives long
        // enough.
        QCloseEvent close;
        QCoreApplication::sendEvent(box->windowHandle(), &close);
    };
}

// Compares the texts of the four fields with the current state. It says nothing about when they
// were written, so callers first make the state differ from the last frame.
bool fieldsShowTheGame(const MainWindow& form) {
    const GameState& state = form.game.state;
    return form.levelField->text() == QString::number(state.Level) &&
           form.scoreField->text() == QString::number(state.Score) &&
           form.timeField->text() == QString::number(state.TimeLeft) &&
           form.starsField->text() == QString::number(state.StarsLeft);
}
} // namespace

// Losing, crashing and winning, as the window shows them.
class PlayInTheWindowTest : public WindowTest {
    Q_OBJECT

  private slots:
    void aCrashShowsTheExplosionBeforeTheLossBox() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 0, 4);
        // The enemy stands one column to the right of the piece, which is close enough for a
        // single tick to make them collide.
        form.game.state.cell(0, 5) = CellEnemy;
        bool explosionShown = false;
        QPoint explosionAt;
        // The explosion has to be sampled while the loss box is open, because the title that
        // follows clears it. The expected left edge is the board's offset of 80 plus 4 cells of
        // 30, less 30: 170, the same as 30 * 4 + 50.
        answerer.onOpen = [&](QWidget*) {
            explosionShown = form.explosionLayer->isShowingExplosion();
            explosionAt = form.explosionLayer->explosionTopLeft();
        };
        answerer.then(ModalAnswerer::ok());
        // Emitting timeout runs one tick at once, without waiting for the interval. The loss box
        // is opened and answered inside this call, so its results can be checked on the next line.
        emit form.tickTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Вы проиграли"));
        QVERIFY(explosionShown);
        // 30 pixels left of and above the piece's cell, clipped at row 0.
        QCOMPARE(explosionAt, QPoint(30 * 4 + 50, -30));
        QVERIFY(form.game.state.GameOver);
        QVERIFY(form.titleView->isVisible());
        QVERIFY(!form.redrawTimer->isEnabled());
    }

    void aCrashWithoutItsPictureLeavesTheGamePausedAndTheArrowResumesIt() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 7, 2);
        form.game.state.cell(7, 3) = CellEnemy;
        // The picture is read when the crash happens, so removing it after the game has started is
        // enough to make the drawing fail.
        QFile::remove("boom.bmp");
        answerer.then(ModalAnswerer::ok());
        const int timeBefore = form.game.state.TimeLeft;
        emit form.tickTimer->timeout();
        // The error box takes the place of the loss box: the failure cuts the tick short before
        // the game is counted as lost.
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString("Cannot open file boom.bmp."));
        QVERIFY(!form.game.state.GameOver);
        QVERIFY(!form.redrawTimer->isEnabled() && !form.tickTimer->isEnabled());
        QVERIFY(form.titleView->isHidden());
        QCOMPARE(form.game.state.TimeLeft, timeBefore); // the rest of the tick was skipped
        // The click resumes the same game, which is possible because GameOver was left false.
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(form.redrawTimer->isEnabled() && form.tickTimer->isEnabled());
    }

    // A picture the frames cannot read shows its box once, then the game
    // waits paused, so the player can leave or put the picture back.
    void aPictureTheFramesCannotReadPausesTheGameAfterOneBox_data() {
        QTest::addColumn<QByteArray>("content"); // empty: the file is missing
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << QString("Cannot open file pl.bmp.");
        QTest::newRow("not a bitmap")
            << QByteArray("not a picture at all") << QString("Bitmap image is not valid.");
    }
    void aPictureTheFramesCannotReadPausesTheGameAfterOneBox() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        // A copy of the whole state, taken before the failing frame, to show later that the frame
        // changed neither the board nor the counters.
        const GameState before = form.game.state;
        const auto breakPicture = [&] {
            // QFile::rename does not overwrite an existing file, so an old "pl.bmp.good" has to go
            // first.
            QFile::remove("pl.bmp.good");
            QVERIFY(QFile::rename("pl.bmp", "pl.bmp.good"));
            if (!content.isEmpty()) {
                QFile file("pl.bmp");
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content);
            }
        };
        breakPicture();
        // While the box is up, nothing may tick, redraw or open another box.
        answerer.onOpen = [&](QWidget*) { QTest::qWait(200); };
        // The 200 ms wait set above runs the event loop while the box is open, so a timer left
        // running would fire and open a second box. The count of 1 below rules that out.
        answerer.then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, message);
        // Paused means that both timers are stopped while GameOver stays false. The title and its
        // arrow must be visible as well, since the arrow is what the player clicks to resume.
        const auto isPausedWithTheTitle = [&] {
            return !form.game.state.GameOver && !form.redrawTimer->isEnabled() &&
                   !form.tickTimer->isEnabled() && form.titleView->isVisible() &&
                   form.startArrow->pictureShown();
        };
        QVERIFY(isPausedWithTheTitle());
        QCOMPARE(form.game.state.Board, before.Board);
        QCOMPARE(form.game.state.TimeLeft, before.TimeLeft);
        QCOMPARE(form.game.state.StarsLeft, before.StarsLeft);
        // Gives a timer that was still running time to fire and show the box again.
        QTest::qWait(150);
        QCOMPARE(answerer.seen.size(), std::size_t{1});

        // Resumed with the picture still broken: one box, paused again.
        answerer.onOpen = nullptr;
        answerer.then(ModalAnswerer::ok());
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        // Here the box comes from the window's own redraw timer and not from an emitted signal, so
        // the check has to poll while events are processed.
        QTRY_COMPARE(answerer.seen.size(), std::size_t{2});
        QCOMPARE(answerer.seen[1].text, message);
        QVERIFY(isPausedWithTheTitle());
        QTest::qWait(150);
        QCOMPARE(answerer.seen.size(), std::size_t{2});

        // The picture put back, the arrow resumes the game for good.
        QFile::remove("pl.bmp");
        // The broken file was removed first because rename would refuse to replace it. In the
        // "missing" row there is nothing to remove and that call does nothing.
        QVERIFY(QFile::rename("pl.bmp.good", "pl.bmp"));
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::qWait(150);
        QCOMPARE(answerer.seen.size(), std::size_t{2});
        QVERIFY(form.redrawTimer->isEnabled() && form.tickTimer->isEnabled());
        QVERIFY(form.titleView->isHidden());
        // The field starts out as "Edit2", so "0" shows that the score has been written since.
        QCOMPARE(form.scoreField->text(), QString("0"));
    }

    // The title clears the explosion: it must not stay over the title.
    void theTitleAfterACrashClearsTheExplosion() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        startGameWithPieceAt(form, 10, 4);
        form.game.state.cell(10, 5) = CellEnemy;
        answerer.then(ModalAnswerer::ok());
        emit form.tickTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QVERIFY(form.titleView->isVisible());
        QVERIFY(!form.explosionLayer->isShowingExplosion());
        // On screen: the title picture where the explosion was.
        const QImage window = form.centralWidget()->grab().toImage();
        const QImage title = form.titleView->picture();
        // The middle of the piece's cell in the central widget: x = 80 + 120 + 15 = 215 and y =
        // 300 + 15 = 315. The title begins at x = 80, so the same spot in its picture is (135,
        // 315).
        const QPoint inExplosion(80 + 30 * 4 + 15, 30 * 10 + 15);
        QCOMPARE(window.pixel(inExplosion), title.pixel(inExplosion - QPoint(80, 0)));
    }

    // Once the frames stop, the fields show what the game holds, not the
    // last frame's numbers.
    void aWinAnsweredOkShowsTheEasierLevelAndTheNewScore() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game.state.Level = 55;
        form.game.state.Score = 150;
        // This frame puts 55 into the field, so the later 47 must come from an update made after
        // the win.
        emit form.redrawTimer->timeout();
        QCOMPARE(form.levelField->text(), QString("55"));
        // No stars left is what makes the next redraw treat the game as won; the redraw notices
        // it, not the tick.
        form.game.state.StarsLeft = 0;
        answerer.then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        // The expected numbers fit a level lowered from 55 to 46, added to the score as 150 + 46 =
        // 196, and then raised by one to 47.
        QCOMPARE(form.game.state.Level, std::uint8_t{47});
        QCOMPARE(form.game.state.Score, std::int16_t{196});
        QCOMPARE(form.levelField->text(), QString("47"));
        QCOMPARE(form.scoreField->text(), QString("196"));
        QVERIFY(fieldsShowTheGame(form));
    }

    void aLossAndAPauseShowTheGamesNumbers() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game.state.Level = 5;
        form.game.state.Score = 100;
        emit form.redrawTimer->timeout();
        // A tick after the last frame, then the pause.
        emit form.tickTimer->timeout();
        // The tick just before this changed the state without a frame to show it, so the fields
        // match only if pausing refreshes them.
        form.pauseAction->trigger();
        QVERIFY(fieldsShowTheGame(form));
        // Resumed, and lost on time.
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        emit form.redrawTimer->timeout();
        // With no time left, the next tick ends the game as lost.
        form.game.state.TimeLeft = 0;
        answerer.then(ModalAnswerer::ok());
        emit form.tickTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        // The loss costs 30 points here: 100 becomes 70. The fields must show the reduced score
        // although no frame follows.
        QCOMPARE(form.game.state.Score, std::int16_t{70});
        QVERIFY(fieldsShowTheGame(form));
    }

    // The fields' first texts stand until something changes what they show.
    void theFirstTextsStayUntilAValueChanges() {
        GameFolder folder;
        MainWindow form;
        form.show();
        // Help, a pause with no game running and a plain step are three actions that change none
        // of the four shown values.
        answerer.then(ModalAnswerer::ok());
        form.helpAction->trigger();
        form.pauseAction->trigger();
        QTest::keyClick(&form, Qt::Key_Right);
        const QStringList firstTexts = {"Edit1", "Edit2", "", ""};
        // A lambda, so that each comparison reads the fields afresh, in the order level, score,
        // time, stars.
        const auto texts = [&] {
            return QStringList{form.levelField->text(), form.scoreField->text(),
                               form.timeField->text(), form.starsField->text()};
        };
        QCOMPARE(texts(), firstTexts);
        // The level typed in while no game runs shows at once.
        form.showLevelEntryAction->trigger();
        form.levelEntry->setText("7");
        QTest::keyClick(form.levelEntry, Qt::Key_Return);
        QCOMPARE(texts(), (QStringList{"7", "Edit2", "", ""}));
        // A star taken while no game runs: the stars, and the time it gives.
        form.game.state.cell(0, 2) = CellStar;
        // The earlier key press moved the piece from column 0 to 1, so the next one takes it onto
        // the star in column 2.
        form.game.state.StarsLeft = 5;
        QTest::keyClick(&form, Qt::Key_Right);
        QCOMPARE(form.starsField->text(), QString::number(form.game.state.StarsLeft));
        QCOMPARE(form.timeField->text(), QString::number(form.game.state.TimeLeft));
        // Taking the star leaves the score alone, so its field keeps the first text even though
        // two others were rewritten.
        QCOMPARE(form.scoreField->text(), QString("Edit2"));
    }

    // Esc and the close box answer an OK/Cancel box as Cancel does, with
    // the keys and buttons a player uses.
    void escAndTheCloseBoxDeclineTheEasierLevel_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("close box") << false;
    }
    void escAndTheCloseBoxDeclineTheEasierLevel() {
        QFETCH(bool, byEsc);
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game.state.Level = 55;
        form.game.state.Score = 150;
        form.game.state.StarsLeft = 0;
        answerer.then(byEsc ? pressEsc() : closeBox());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].caption, QString::fromUtf8("Вы не набрали 200 очков"));
        // The answer must really have closed the box; one still open would remain the active modal
        // widget.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Cancel: no easier level, the score starts again from this level.
        QCOMPARE(form.game.state.Level, std::uint8_t{56});
        // Declining drops the 150 points, and the win then adds the level just played: 0 + 55 =
        // 55, while the level goes from 55 to 56.
        QCOMPARE(form.game.state.Score, std::int16_t{55});
    }

    // Declining the save still counts as a win. The 300 points are dropped and level 60 is added,
    // giving 60, and the level rises to 61; if the save is accepted, the score becomes 360.
    void escOnTheFinalVictorySavesNoLine() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game.state.Level = 60;
        form.game.state.Score = 300;
        form.game.state.StarsLeft = 0;
        answerer.then(pressEsc());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Сохранить результат?"));
        QCOMPARE(folder.ratingLines().size(), std::size_t{0});
        QCOMPARE(form.game.state.Score, std::int16_t{60});
        QCOMPARE(form.game.state.Level, std::uint8_t{61});
    }

    void aWinCongratulatesRaisesTheLevelAndShowsTheTitle() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game.state.StarsLeft = 0;
        answerer.then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Вы победили!!"));
        // A new game begins at level 1 with score 0, so the win gives 0 + 1 = 1 and then level 2.
        QCOMPARE(form.game.state.Score, std::int16_t{1});
        QCOMPARE(form.game.state.Level, std::uint8_t{2});
        QVERIFY(form.game.state.GameOver);
        QVERIFY(form.titleView->isVisible());
    }

    void theFinalVictorySavesALineWithTheOldPassMark() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game.state.Level = 60;
        form.game.state.Score = 300;
        form.game.state.StarsLeft = 0;
        answerer.then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].caption, QString::fromUtf8("Победа!!!"));
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("Сохранить результат?"));
        const auto lines = folder.ratingLines();
        QCOMPARE(lines.size(), std::size_t{1});
        const QString line = QString::fromStdString(lines[0]);
        QVERIFY2(line.startsWith(QString::fromUtf8("Имя:Ann Дата:")), qPrintable(line));
        // The line is written before the win is credited: it holds score 300, level 60 and the old
        // mark. PassMark, Score and Level change afterwards, as the checks below show.
        QVERIFY2(line.endsWith(QString::fromUtf8(" не прошел, не жулил! Счет:300 Сложность:60")),
                 qPrintable(line));
        QCOMPARE(form.game.state.PassMark, std::string("Прошел!"));
        QCOMPARE(form.game.state.Score, std::int16_t{360});
        QCOMPARE(form.game.state.Level, std::uint8_t{61});
    }

    void aFailedSaveLeavesTheGamePausedAndTheNextRedrawTriesAgain() {
        GameFolder folder;
        MainWindow form;
        form.show();
        startGameWithPieceAt(form, 3, 3);
        form.game.state.Level = 51;
        form.game.state.Score = 200;
        form.game.state.StarsLeft = 0;
        // A directory named like the rating file makes opening it for writing fail. The file has
        // to be removed first, because mkdir fails when the name is taken.
        QFile::remove("Rating.dat");
        QVERIFY(QDir().mkdir("Rating.dat"));
        // Two boxes open within one redraw, first the question whether to save and then the error,
        // so both answers are queued up front.
        answerer.then(ModalAnswerer::ok()).then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{2});
        QVERIFY2(answerer.seen[1].text.startsWith("Cannot open file Rating.dat"),
                 qPrintable(answerer.seen[1].text));
        // The failed save comes before the win is recorded, so the mark and level are unchanged
        // and StarsLeft is still 0. That is why a later redraw finds the same win and asks again.
        QVERIFY(!form.game.state.GameOver);
        QVERIFY(form.titleView->isHidden());
        QCOMPARE(form.game.state.PassMark, std::string("не прошел,"));
        QCOMPARE(form.game.state.Level, std::uint8_t{51});

        QVERIFY(QDir().rmdir("Rating.dat"));
        QTest::mouseClick(form.startArrow, Qt::LeftButton, {}, QPoint(10, 10));
        // One answer is enough this time: the save succeeds, so no error box follows the question.
        answerer.then(ModalAnswerer::ok());
        emit form.redrawTimer->timeout();
        QCOMPARE(answerer.seen.size(), std::size_t{3});
        QCOMPARE(folder.ratingLines().size(), std::size_t{1});
        QVERIFY(form.game.state.GameOver);
        QCOMPARE(form.game.state.Level, std::uint8_t{52});
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The .moc include below
// is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(PlayInTheWindowTest)
#include "PlayInTheWindowTest.moc"
