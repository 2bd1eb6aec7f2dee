// SPDX-License-Identifier: GPL-3.0-or-later
// The arrow keys and the space bar acting on the board.

#include "Game.h"
#include "RecordedGame.h"
#include "TestBoard.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

// Virtual-key codes as the window delivers them.
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;

// A game under way at level 3 with 12 points and 40 ticks left.
GameSetUp gameInPlay() {
    return GameSetUp().level(3).score(12).timeLeft(40).running();
}

// After the keys: the board and the piece as `expected` has them, the time
// gained and the stars left as given, and nothing else changed.
void checkKeysActed(const RecordedGame<>& playing, const TextBoard& expectedBoard, int timeGained,
                    int expectedStarsLeft) {
    GameState expected;
    GameSetUp().board(expectedBoard).applyTo(expected);
    const GameState& s = playing.state;
    const QString differences = boardDifferences(s, expectedBoard);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(int{s.PlayerRow}, int{expected.PlayerRow});
    QCOMPARE(int{s.PlayerCol}, int{expected.PlayerCol});
    QCOMPARE(s.TimeLeft, 40 + timeGained);
    QCOMPARE(int{s.StarsLeft}, expectedStarsLeft);
    QCOMPARE(s.Score, 12);
    QCOMPARE(s.Level, 3);
    QVERIFY(!s.GameOver);
    QVERIFY(playing.host.calls.empty());
}

} // namespace

class PlayerControlsTest : public QObject {
    Q_OBJECT

  private slots:
    void keysActOnTheBoard_data() {
        // The piece's row and column, before and after, are where its P stands.
        QTest::addColumn<TextBoard>("board");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("starsLeft");
        QTest::addColumn<TextBoard>("expectedBoard");
        QTest::addColumn<int>("timeGained");
        QTest::addColumn<int>("expectedStarsLeft");

        const std::string row28 = dots(28);
        // Edges of the player's area.
        QTest::newRow("left at column 0")
            << TextBoard{"5:P"} << QList<int>{Left} << 10 << TextBoard{"5:P"} << 0 << 10;
        QTest::newRow("up at row 0")
            << TextBoard{"0:..P"} << QList<int>{Up} << 10 << TextBoard{"0:..P"} << 0 << 10;
        QTest::newRow("down at row 19")
            << TextBoard{"19:..P"} << QList<int>{Down} << 10 << TextBoard{"19:..P"} << 0 << 10;
        QTest::newRow("right at column 28") << TextBoard{"7:" + row28 + "P"} << QList<int>{Right}
                                            << 10 << TextBoard{"7:" + row28 + "P"} << 0 << 10;
        QTest::newRow("right at column 28 with a star in column 29")
            << TextBoard{"7:" + row28 + "P*"} << QList<int>{Right} << 10
            << TextBoard{"7:" + row28 + "P*"} << 0 << 10;
        QTest::newRow("left from column 1 reaches column 0")
            << TextBoard{"4:.P"} << QList<int>{Left} << 10 << TextBoard{"4:P"} << 0 << 10;
        QTest::newRow("right from column 27 reaches column 28")
            << TextBoard{"4:" + dots(27) + "P"} << QList<int>{Right} << 10
            << TextBoard{"4:" + row28 + "P"} << 0 << 10;
        QTest::newRow("up from row 1 reaches row 0")
            << TextBoard{"1:...P"} << QList<int>{Up} << 10 << TextBoard{"0:...P"} << 0 << 10;
        QTest::newRow("down from row 18 reaches row 19")
            << TextBoard{"18:...P"} << QList<int>{Down} << 10 << TextBoard{"19:...P"} << 0 << 10;

        // Plain moves and enemies in the way.
        QTest::newRow("right onto empty")
            << TextBoard{"6:..P"} << QList<int>{Right} << 10 << TextBoard{"6:...P"} << 0 << 10;
        QTest::newRow("left onto empty")
            << TextBoard{"6:..P"} << QList<int>{Left} << 10 << TextBoard{"6:.P"} << 0 << 10;
        QTest::newRow("up onto empty")
            << TextBoard{"6:..P"} << QList<int>{Up} << 10 << TextBoard{"5:..P"} << 0 << 10;
        QTest::newRow("down onto empty")
            << TextBoard{"6:..P"} << QList<int>{Down} << 10 << TextBoard{"7:..P"} << 0 << 10;
        QTest::newRow("right into an enemy")
            << TextBoard{"6:..PE"} << QList<int>{Right} << 10 << TextBoard{"6:..PE"} << 0 << 10;
        QTest::newRow("left into an enemy")
            << TextBoard{"6:.EP"} << QList<int>{Left} << 10 << TextBoard{"6:.EP"} << 0 << 10;
        QTest::newRow("up into an enemy") << TextBoard{"5:..E", "6:..P"} << QList<int>{Up} << 10
                                          << TextBoard{"5:..E", "6:..P"} << 0 << 10;
        QTest::newRow("down into an enemy") << TextBoard{"6:..P", "7:..E"} << QList<int>{Down} << 10
                                            << TextBoard{"6:..P", "7:..E"} << 0 << 10;

        // Stars: one tick of time each; the count stops at 0.
        QTest::newRow("right onto a star")
            << TextBoard{"6:..P*"} << QList<int>{Right} << 10 << TextBoard{"6:...P"} << 1 << 9;
        QTest::newRow("up onto a star")
            << TextBoard{"5:..*", "6:..P"} << QList<int>{Up} << 10 << TextBoard{"5:..P"} << 1 << 9;
        QTest::newRow("onto the last star")
            << TextBoard{"6:..P*"} << QList<int>{Right} << 1 << TextBoard{"6:...P"} << 1 << 0;
        QTest::newRow("onto a star with none left to collect")
            << TextBoard{"6:..P*"} << QList<int>{Right} << 0 << TextBoard{"6:...P"} << 1 << 0;
        QTest::newRow("two stars with one left to collect")
            << TextBoard{"6:..P**"} << QList<int>{Right, Right} << 1 << TextBoard{"6:....P"} << 2
            << 0;

        // Shots under the piece.
        QTest::newRow("onto a shot overwrites it")
            << TextBoard{"6:..P|"} << QList<int>{Right} << 10 << TextBoard{"6:...P"} << 0 << 10;
        QTest::newRow("off a shot leaves the cell empty")
            << TextBoard{"6:..P|"} << QList<int>{Right, Down} << 10 << TextBoard{"7:...P"} << 0
            << 10;

        // The space bar toggles the cell in front of the piece.
        QTest::newRow("space places a shot")
            << TextBoard{"6:..P"} << QList<int>{Space} << 10 << TextBoard{"6:..P|"} << 0 << 10;
        QTest::newRow("space twice removes the shot again")
            << TextBoard{"6:..P"} << QList<int>{Space, Space} << 10 << TextBoard{"6:..P"} << 0
            << 10;
        QTest::newRow("space removes a star without counting it")
            << TextBoard{"6:..P*"} << QList<int>{Space} << 10 << TextBoard{"6:..P"} << 0 << 10;
        QTest::newRow("space removes an enemy")
            << TextBoard{"6:..PE"} << QList<int>{Space} << 10 << TextBoard{"6:..P"} << 0 << 10;
        QTest::newRow("space at column 28 shoots into column 29")
            << TextBoard{"6:" + row28 + "P"} << QList<int>{Space} << 10
            << TextBoard{"6:" + row28 + "P|"} << 0 << 10;
        QTest::newRow("space at column 28 clears a star in column 29")
            << TextBoard{"6:" + row28 + "P*"} << QList<int>{Space} << 10
            << TextBoard{"6:" + row28 + "P"} << 0 << 10;
        QTest::newRow("a shot placed and walked onto")
            << TextBoard{"6:..P"} << QList<int>{Space, Right, Left} << 10 << TextBoard{"6:..P"} << 0
            << 10;

        // Keys other than the arrows and space, modifiers and the numeric pad included.
        QTest::newRow("ignored keys")
            << TextBoard{"6:..P|E*"}
            << QList<int>{0, 8, 9, 13, 16, 17, 18, 27, 33, 34, 35, 36, 41, 65, 98, 100, 102, 104}
            << 10 << TextBoard{"6:..P|E*"} << 0 << 10;
    }

    void keysActOnTheBoard() {
        QFETCH(TextBoard, board);
        QFETCH(QList<int>, keys);
        QFETCH(int, starsLeft);
        QFETCH(TextBoard, expectedBoard);
        QFETCH(int, timeGained);
        QFETCH(int, expectedStarsLeft);

        RecordedGame playing(gameInPlay().board(board).starsLeft(starsLeft));
        for (int key : keys)
            playing.game.KeyDown(key);

        checkKeysActed(playing, expectedBoard, timeGained, expectedStarsLeft);
    }

    // A piece whose cell was cleared by the tick, here taken by an enemy.
    void movingOffTheBoardClearsThePiecesCell() {
        RecordedGame playing(gameInPlay().board({"6:..E"}).pieceAt(6, 2).starsLeft(10));
        playing.game.KeyDown(Down);
        checkKeysActed(playing, {"7:..P"}, 0, 10);
    }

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

    void twoStarsTakenWithinOneFrameStillWin() {
        RecordedGame playing(GameSetUp().board({"6:..P**"}).starsLeft(1).running());
        playing.game.KeyDown(Right);
        playing.game.KeyDown(Right);
        playing.game.CheckVictory();
        QVERIFY(playing.state.GameOver);
        QCOMPARE(playing.host.calls.at(1), std::string("message Вы победили!!"));
    }
};

QTEST_APPLESS_MAIN(PlayerControlsTest)
#include "PlayerControlsTest.moc"
