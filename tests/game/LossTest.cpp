// SPDX-License-Identifier: GPL-3.0-or-later
// Losing a game: the penalty, the crash with its explosion, the single loss
// per game, and what a failing picture leaves behind.

#include "Game.h"
#include "RecordingHost.h"
#include "TestBoard.h"

#include <QTest>

using namespace plimtok;
using plimtok::test::RecordingHost;

namespace {

// The entry the recording host logs for the loss message. Tests count it to tell how many times a
// game was lost.
const std::string Lost = "message Вы проиграли";

// A game one tick away from a crash. The state is written directly, without StartGame, so the call
// list begins empty and the random source is still at its start.
struct RunningGame {
    // The host must be declared before the game: members are built in this order, and the game is
    // constructed with the host.
    RecordingHost host;
    Game game{host};

    // The piece at (row, col) with an enemy in contact, a star further on.
    RunningGame(int row, int col) {
        GameState& s = game.state;
        s.PlayerRow = static_cast<std::int16_t>(row);
        s.PlayerCol = static_cast<std::int16_t>(col);
        s.cell(row, col) = CellPlayer;
        // The enemy needs a column to the right of the piece, so col may be at most 28 on the
        // 30-column board.
        s.cell(row, col + 1) = CellEnemy;
        // At column 28 there is no room for the star, so it is left out.
        if (col + 2 < BoardCols)
            s.cell(row, col + 2) = CellStar;
        s.Level = 5;
        s.Score = 100;
        s.TimeLeft = 20;
        s.StarsLeft = 30;
        s.GameOver = false;
    }

    int count(const std::string& call) const {
        return int(std::count(host.calls.begin(), host.calls.end(), call));
    }
};

// A crash stops the timers before the explosion and LoseGame stops them as well. Dropping the
// stops lets a test compare the order of the pictures and messages without fixing how many stops
// there are.
std::vector<std::string> withoutStops(const std::vector<std::string>& calls) {
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (call != "stop")
            kept.push_back(call);
    return kept;
}

} // namespace

class LossTest : public QObject {
    Q_OBJECT

  private slots:
    // The penalty is level + score / 4 in whole numbers, and the result does not go below 0. 100
    // at level 5 loses 5 + 25 and leaves 70; 7 at level 1 loses 1 + 1 and leaves 5.
    void lossTakesThePenalty_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("expected");
        QTest::newRow("100 at level 5") << 100 << 5 << 70;
        QTest::newRow("10 at level 20") << 10 << 20 << 0;
        QTest::newRow("0 stays 0") << 0 << 5 << 0;
        QTest::newRow("one point below zero") << 0 << 1 << 0;
        QTest::newRow("0 at level 255") << 0 << 255 << 0;
        QTest::newRow("exactly to zero") << 8 << 6 << 0;
        QTest::newRow("quarter truncated") << 7 << 1 << 5;
        QTest::newRow("level 0 below four points") << 3 << 0 << 3;
        // 32767 / 4 is 8191, and with level 255 the penalty is 8446, which leaves 24321.
        QTest::newRow("largest score at level 255") << 32767 << 255 << 24321;
        QTest::newRow("negative score") << -100 << 0 << 0;
        QTest::newRow("smallest score") << -32768 << 1 << 0;
    }

    void lossTakesThePenalty() {
        QFETCH(int, score);
        QFETCH(int, level);
        QFETCH(int, expected);
        RecordingHost host;
        Game game(host);
        game.state.Score = static_cast<std::int16_t>(score);
        game.state.Level = static_cast<std::uint8_t>(level);
        game.state.GameOver = false;
        game.LoseGame();
        QCOMPARE(int{game.state.Score}, expected);
        QCOMPARE(int{game.state.Level}, level);
        QVERIFY(game.state.GameOver);
        QVERIFY(!host.timersRunning);
        // The order matters: the timers stop before the message is shown, and the title picture
        // comes last.
        QCOMPARE(host.calls, (std::vector<std::string>{"stop", Lost, "title"}));
    }

    void crashDrawsTheExplosionAroundThePiece_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("explosion");
        QTest::newRow("first deal's piece") << 13 << 3 << "explosion 13,3";
        QTest::newRow("top left") << 0 << 0 << "explosion 0,0";
        QTest::newRow("bottom right") << 19 << 28 << "explosion 19,28";
        QTest::newRow("row 1") << 1 << 10 << "explosion 1,10";
    }

    // The enemy in contact explodes the piece; the rest of the tick still runs.
    void crashDrawsTheExplosionAroundThePiece() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, explosion);
        RunningGame running(row, col);
        GameState& s = running.game.state;
        running.game.BoardTick();

        QCOMPARE(withoutStops(running.host.calls),
                 (std::vector<std::string>{explosion.toStdString(), Lost, "title"}));
        // The stops were filtered out above, so this checks separately that the timers stop before
        // the explosion is drawn.
        QCOMPARE(running.host.calls.front(), std::string("stop"));
        QVERIFY(s.GameOver);
        QCOMPARE(s.Score, 70);
        QCOMPARE(s.Level, 5);
        // Scrolled: the cell in contact took the star from two cells on.
        QCOMPARE(s.cell(row, col), std::uint8_t{CellPlayer});
        if (col + 2 < BoardCols)
            QCOMPARE(s.cell(row, col + 1), std::uint8_t{CellStar});
        QCOMPARE(s.TimeLeft, 19);
        // The star that has just scrolled into contact is not collected within this tick.
        QCOMPARE(s.StarsLeft, 30);
    }

    // The crash has already ended the game when the time falls below zero, so the time-out must
    // not take a second penalty. Two losses would leave 48 points instead of 70.
    void crashAndTimeOutInOneTickLoseOnce() {
        RunningGame running(6, 2);
        running.game.state.TimeLeft = 0;
        running.game.BoardTick();
        QCOMPARE(running.count(Lost), 1);
        QCOMPARE(running.count("title"), 1);
        QCOMPARE(running.game.state.Score, 70);
        QCOMPARE(running.game.state.TimeLeft, -1);
        QVERIFY(running.game.state.GameOver);
    }

    void failingExplosionStopsTheTickAtOnce() {
        RunningGame running(6, 2);
        GameState& s = running.game.state;
        running.host.failExplosion = "Cannot open file boom.bmp";
        // A full copy, since s refers to the live state that the tick may change.
        const GameState before = s;
        try {
            running.game.BoardTick();
            QFAIL("the explosion's error must leave the tick");
        } catch (const PlatformError& error) {
            QCOMPARE(std::string(error.what()), std::string("Cannot open file boom.bmp"));
        }
        // The timers are stopped before the picture is drawn, so they stay stopped when drawing it
        // fails.
        QVERIFY(!running.host.timersRunning);
        QCOMPARE(running.count(Lost), 0);
        QCOMPARE(running.count("title"), 0);
        // The error leaves the tick before the penalty, the scrolling, any random draw and the
        // countdown. The game is still running, so the same tick can be tried again.
        QCOMPARE(s.Board, before.Board);
        QCOMPARE(s.Random.state(), before.Random.state());
        QCOMPARE(s.TimeLeft, 20);
        QCOMPARE(s.Score, 100);
        QVERIFY(!s.GameOver);

        // Resumed with the picture back, the enemy still in contact crashes it.
        running.host.failExplosion.reset();
        running.game.BoardTick();
        // One entry after two attempts: the failed explosion was not logged.
        QCOMPARE(running.count("explosion 6,2"), 1);
        QCOMPARE(running.count(Lost), 1);
        QVERIFY(s.GameOver);
    }

    void movingAwayAfterAFailedExplosionAvoidsTheCrash() {
        RunningGame running(6, 2);
        running.host.failExplosion = "Bitmap image is not valid";
        QVERIFY_THROWS_EXCEPTION(PlatformError, running.game.BoardTick());
        running.host.failExplosion.reset();
        // The piece goes from row 6 to row 5, where the cell in front of it is empty. The next
        // tick then runs in full and takes one unit of time.
        running.game.KeyDown(38); // up
        running.game.BoardTick();
        QCOMPARE(running.count(Lost), 0);
        QVERIFY(!running.game.state.GameOver);
        QCOMPARE(running.game.state.TimeLeft, 19);
    }

    void failingTitleAfterACrashEndsTheTick() {
        RunningGame running(6, 2);
        GameState& s = running.game.state;
        running.host.failTitle = "Cannot open file begin.bmp";
        const GameState before = s;
        QVERIFY_THROWS_EXCEPTION(PlatformError, running.game.BoardTick());
        // The title is drawn after the message and the penalty but before GameOver is set. A
        // failure there keeps the lost points, leaves the game running and skips the scrolling and
        // the countdown.
        QCOMPARE(running.count(Lost), 1);
        QCOMPARE(s.Score, 70);
        QVERIFY(!s.GameOver);
        QCOMPARE(s.Board, before.Board);
        QCOMPARE(s.TimeLeft, 20);

        // Resumed, the enemy still in contact crashes the piece again.
        running.host.failTitle.reset();
        running.game.BoardTick();
        QCOMPARE(running.count(Lost), 2);
        // The second penalty is worked out from the reduced score: 70 / 4 is 17, plus level 5
        // makes 22, which leaves 48.
        QCOMPARE(s.Score, 70 - (5 + 17));
        QVERIFY(s.GameOver);
    }

    // Here no enemy is in contact, so the loss comes from the countdown alone.
    void failingTitleAfterATimeOutLosesAgainWhenResumed() {
        RecordingHost host;
        Game game(host);
        GameState& s = game.state;
        s.Level = 5;
        s.Score = 100;
        s.TimeLeft = 0;
        s.GameOver = false;
        host.failTitle = "Bitmap image is not valid";
        QVERIFY_THROWS_EXCEPTION(PlatformError, game.BoardTick());
        // The time is reduced before the loss is handled, so the failed tick still leaves it at
        // -1, unlike a failed crash, which leaves the time as it was.
        QCOMPARE(s.TimeLeft, -1);
        QCOMPARE(s.Score, 70);
        QVERIFY(!s.GameOver);

        host.failTitle.reset();
        game.BoardTick();
        // Any time below zero loses the game, not just -1. Otherwise the resumed game would run on
        // with negative time.
        QCOMPARE(s.TimeLeft, -2);
        QCOMPARE(int(std::count(host.calls.begin(), host.calls.end(), Lost)), 2);
        QCOMPARE(s.Score, 48);
        QVERIFY(s.GameOver);
    }
};

QTEST_APPLESS_MAIN(LossTest)
#include "LossTest.moc"
