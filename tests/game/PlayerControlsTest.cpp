// SPDX-License-Identifier: GPL-3.0-or-later
// The arrow keys and the space bar acting on the board.

#include "Game.h"
#include "RecordingHost.h"
#include "TestBoard.h"

#include <QTest>

using namespace plimtok;
using plimtok::test::RecordingHost;

namespace {

// Virtual-key codes as the window delivers them.
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;

// The dots fill columns 0 to count - 1, so a "P" after dots(28) stands in column 28.
QString dots(int count) {
    return QString(count, '.');
}

} // namespace

// Each case starts from a board and a position set by hand, sends keys straight to KeyDown and
// then looks at the state. No tick runs in between, so whatever changed was changed by the keys.
// The two tests after the table cover keys before a first game and the step from a key press to
// CheckVictory.
class PlayerControlsTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest matches streamed values to columns by position: the first five describe the start, the
    // other five the result. A new column needs a value at the same place in every row.
    void keysActOnTheBoard_data() {
        QTest::addColumn<QStringList>("board");
        // The position is given apart from the P in the board text because the game keeps both.
        // They have to agree, except in a row that wants a piece without its cell.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("starsLeft");
        QTest::addColumn<QStringList>("expectedBoard");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<int>("expectedCol");
        QTest::addColumn<int>("timeGained");
        QTest::addColumn<int>("expectedStarsLeft");

        const QString row28 = dots(28);
        // Edges of the player's area.
        QTest::newRow("left at column 0") << QStringList{"5:P"} << 5 << 0 << QList<int>{Left} << 10
                                          << QStringList{"5:P"} << 5 << 0 << 0 << 10;
        QTest::newRow("up at row 0") << QStringList{"0:..P"} << 0 << 2 << QList<int>{Up} << 10
                                     << QStringList{"0:..P"} << 0 << 2 << 0 << 10;
        QTest::newRow("down at row 19") << QStringList{"19:..P"} << 19 << 2 << QList<int>{Down}
                                        << 10 << QStringList{"19:..P"} << 19 << 2 << 0 << 10;
        // The board has a column 29, but the piece stops at 28, so there is still a cell in front
        // of it for the space bar to act on.
        QTest::newRow("right at column 28")
            << QStringList{"7:" + row28 + "P"} << 7 << 28 << QList<int>{Right} << 10
            << QStringList{"7:" + row28 + "P"} << 7 << 28 << 0 << 10;
        // The limit comes before the contents of the target cell: the star stays and brings
        // neither time nor a lower count.
        QTest::newRow("right at column 28 with a star in column 29")
            << QStringList{"7:" + row28 + "P*"} << 7 << 28 << QList<int>{Right} << 10
            << QStringList{"7:" + row28 + "P*"} << 7 << 28 << 0 << 10;
        QTest::newRow("left from column 1 reaches column 0")
            << QStringList{"4:.P"} << 4 << 1 << QList<int>{Left} << 10 << QStringList{"4:P"} << 4
            << 0 << 0 << 10;
        QTest::newRow("right from column 27 reaches column 28")
            << QStringList{"4:" + dots(27) + "P"} << 4 << 27 << QList<int>{Right} << 10
            << QStringList{"4:" + row28 + "P"} << 4 << 28 << 0 << 10;
        QTest::newRow("up from row 1 reaches row 0")
            << QStringList{"1:...P"} << 1 << 3 << QList<int>{Up} << 10 << QStringList{"0:...P"} << 0
            << 3 << 0 << 10;
        QTest::newRow("down from row 18 reaches row 19")
            << QStringList{"18:...P"} << 18 << 3 << QList<int>{Down} << 10 << QStringList{"19:...P"}
            << 19 << 3 << 0 << 10;

        // Plain moves and enemies in the way.
        QTest::newRow("right onto empty") << QStringList{"6:..P"} << 6 << 2 << QList<int>{Right}
                                          << 10 << QStringList{"6:...P"} << 6 << 3 << 0 << 10;
        QTest::newRow("left onto empty") << QStringList{"6:..P"} << 6 << 2 << QList<int>{Left} << 10
                                         << QStringList{"6:.P"} << 6 << 1 << 0 << 10;
        QTest::newRow("up onto empty") << QStringList{"6:..P"} << 6 << 2 << QList<int>{Up} << 10
                                       << QStringList{"5:..P"} << 5 << 2 << 0 << 10;
        QTest::newRow("down onto empty") << QStringList{"6:..P"} << 6 << 2 << QList<int>{Down} << 10
                                         << QStringList{"7:..P"} << 7 << 2 << 0 << 10;
        QTest::newRow("right into an enemy") << QStringList{"6:..PE"} << 6 << 2 << QList<int>{Right}
                                             << 10 << QStringList{"6:..PE"} << 6 << 2 << 0 << 10;
        QTest::newRow("left into an enemy") << QStringList{"6:.EP"} << 6 << 2 << QList<int>{Left}
                                            << 10 << QStringList{"6:.EP"} << 6 << 2 << 0 << 10;
        QTest::newRow("up into an enemy")
            << QStringList{"5:..E", "6:..P"} << 6 << 2 << QList<int>{Up} << 10
            << QStringList{"5:..E", "6:..P"} << 6 << 2 << 0 << 10;
        QTest::newRow("down into an enemy")
            << QStringList{"6:..P", "7:..E"} << 6 << 2 << QList<int>{Down} << 10
            << QStringList{"6:..P", "7:..E"} << 6 << 2 << 0 << 10;

        // Stars: one tick of time each; the count stops at 0.
        QTest::newRow("right onto a star") << QStringList{"6:..P*"} << 6 << 2 << QList<int>{Right}
                                           << 10 << QStringList{"6:...P"} << 6 << 3 << 1 << 9;
        QTest::newRow("up onto a star") << QStringList{"5:..*", "6:..P"} << 6 << 2 << QList<int>{Up}
                                        << 10 << QStringList{"5:..P"} << 5 << 2 << 1 << 9;
        // The count goes from 1 to 0, yet the game is still running afterwards: the key press only
        // lowers the count, and the win is left to CheckVictory.
        QTest::newRow("onto the last star") << QStringList{"6:..P*"} << 6 << 2 << QList<int>{Right}
                                            << 1 << QStringList{"6:...P"} << 6 << 3 << 1 << 0;
        // The star still gives its tick of time. The count is an unsigned byte, so taking 1 from 0
        // would turn it into 255.
        QTest::newRow("onto a star with none left to collect")
            << QStringList{"6:..P*"} << 6 << 2 << QList<int>{Right} << 0 << QStringList{"6:...P"}
            << 6 << 3 << 1 << 0;
        // The first star takes the count from 1 to 0, the second leaves it at 0, and both add
        // time: 40 becomes 42.
        QTest::newRow("two stars with one left to collect")
            << QStringList{"6:..P**"} << 6 << 2 << QList<int>{Right, Right} << 1
            << QStringList{"6:....P"} << 6 << 4 << 2 << 0;

        // Shots under the piece.
        QTest::newRow("onto a shot overwrites it")
            << QStringList{"6:..P|"} << 6 << 2 << QList<int>{Right} << 10 << QStringList{"6:...P"}
            << 6 << 3 << 0 << 10;
        // Right puts the piece on the shot in column 3, Down takes it to row 7. The shot is not
        // remembered under the piece, so row 6 ends up empty.
        QTest::newRow("off a shot leaves the cell empty")
            << QStringList{"6:..P|"} << 6 << 2 << QList<int>{Right, Down} << 10
            << QStringList{"7:...P"} << 7 << 3 << 0 << 10;

        // The space bar toggles the cell in front of the piece.
        QTest::newRow("space places a shot") << QStringList{"6:..P"} << 6 << 2 << QList<int>{Space}
                                             << 10 << QStringList{"6:..P|"} << 6 << 2 << 0 << 10;
        QTest::newRow("space twice removes the shot again")
            << QStringList{"6:..P"} << 6 << 2 << QList<int>{Space, Space} << 10
            << QStringList{"6:..P"} << 6 << 2 << 0 << 10;
        // The cell is emptied, but no time is gained and the count stays at 10, unlike when the
        // piece moves onto the star.
        QTest::newRow("space removes a star without counting it")
            << QStringList{"6:..P*"} << 6 << 2 << QList<int>{Space} << 10 << QStringList{"6:..P"}
            << 6 << 2 << 0 << 10;
        QTest::newRow("space removes an enemy")
            << QStringList{"6:..PE"} << 6 << 2 << QList<int>{Space} << 10 << QStringList{"6:..P"}
            << 6 << 2 << 0 << 10;
        QTest::newRow("space at column 28 shoots into column 29")
            << QStringList{"6:" + row28 + "P"} << 6 << 28 << QList<int>{Space} << 10
            << QStringList{"6:" + row28 + "P|"} << 6 << 28 << 0 << 10;
        QTest::newRow("space at column 28 clears a star in column 29")
            << QStringList{"6:" + row28 + "P*"} << 6 << 28 << QList<int>{Space} << 10
            << QStringList{"6:" + row28 + "P"} << 6 << 28 << 0 << 10;
        // Space fills column 3, Right overwrites that shot, and Left empties column 3 on the way
        // out, so the board ends as it began.
        QTest::newRow("a shot placed and walked onto")
            << QStringList{"6:..P"} << 6 << 2 << QList<int>{Space, Right, Left} << 10
            << QStringList{"6:..P"} << 6 << 2 << 0 << 10;

        // Keys other than the arrows and space, modifiers and the numeric pad included.
        QTest::newRow("ignored keys")
            << QStringList{"6:..P|E*"} << 6 << 2
            << QList<int>{0, 8, 9, 13, 16, 17, 18, 27, 33, 34, 35, 36, 41, 65, 98, 100, 102, 104}
            << 10 << QStringList{"6:..P|E*"} << 6 << 2 << 0 << 10;

        // A piece whose cell was cleared by the tick, here taken by an enemy.
        QTest::newRow("moving off the board clears the piece's cell")
            << QStringList{"6:..E"} << 6 << 2 << QList<int>{Down} << 10 << QStringList{"7:..P"} << 7
            << 2 << 0 << 10;
    }

    void keysActOnTheBoard() {
        QFETCH(QStringList, board);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QList<int>, keys);
        QFETCH(int, starsLeft);
        QFETCH(QStringList, expectedBoard);
        QFETCH(int, expectedRow);
        QFETCH(int, expectedCol);
        QFETCH(int, timeGained);
        QFETCH(int, expectedStarsLeft);

        RecordingHost host;
        Game game(host);
        GameState& s = game.state;
        // setBoard replaces the cells alone, so position, counters and GameOver are set one by
        // one. Score and Level must come through unchanged; the 40 in TimeLeft is the base for
        // timeGained.
        test::setBoard(s, board);
        s.PlayerRow = static_cast<std::int16_t>(row);
        s.PlayerCol = static_cast<std::int16_t>(col);
        s.StarsLeft = static_cast<std::uint8_t>(starsLeft);
        s.TimeLeft = 40;
        s.GameOver = false;
        s.Score = 12;
        s.Level = 3;

        for (int key : keys)
            game.KeyDown(key);

        const QString differences = test::boardDifferences(s, expectedBoard);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        // The braces accept only a conversion that loses nothing, so the narrow fields are widened
        // to int and not the expected values cut down.
        QCOMPARE(int{s.PlayerRow}, expectedRow);
        QCOMPARE(int{s.PlayerCol}, expectedCol);
        QCOMPARE(s.TimeLeft, 40 + timeGained);
        QCOMPARE(int{s.StarsLeft}, expectedStarsLeft);
        QCOMPARE(s.Score, 12);
        QCOMPARE(s.Level, 3);
        QVERIFY(!s.GameOver);
        // A key press makes no call on the host, not even when it takes the last star.
        QVERIFY(host.calls.empty());
    }

    // A fresh Game has GameOver set and its piece at row 0, column 0, and keys act on it all the
    // same: Right leads to (0,1), Down to (1,1).
    void pieceMovesOnTheEmptyBoardBeforeTheFirstGame() {
        RecordingHost host;
        Game game(host);
        game.KeyDown(Right);
        game.KeyDown(Down);
        QCOMPARE(game.state.PlayerRow, 1);
        QCOMPARE(game.state.PlayerCol, 1);
        QVERIFY(test::boardDifferences(game.state, {"1:.P"}).isEmpty());
        QVERIFY(game.state.GameOver);
    }

    // Both keys arrive before CheckVictory runs. The first star brings the count to 0 and the
    // second must leave it there; a count of 255 would read as stars still to collect, and there
    // would be no win.
    void twoStarsTakenWithinOneFrameStillWin() {
        RecordingHost host;
        Game game(host);
        test::setBoard(game.state, {"6:..P**"});
        game.state.PlayerRow = 6;
        game.state.PlayerCol = 2;
        game.state.StarsLeft = 1;
        game.state.GameOver = false;
        game.KeyDown(Right);
        game.KeyDown(Right);
        game.CheckVictory();
        QVERIFY(game.state.GameOver);
        // Entry 0 is the "stop" that precedes the message. The level is still 1, where a win shows
        // a plain message and asks nothing.
        QCOMPARE(host.calls.at(1), std::string("message Вы победили!!"));
    }
};

// The tests need no event loop, so no application object is created. The moc output is included
// after the class because Q_OBJECT is used in a .cpp file.
QTEST_APPLESS_MAIN(PlayerControlsTest)
#include "PlayerControlsTest.moc"
