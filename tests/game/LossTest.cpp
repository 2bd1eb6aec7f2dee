// SPDX-License-Identifier: GPL-3.0-or-later
// Losing a game: the penalty, the crash with its explosion, the single loss
// per game, and what a failing picture leaves behind.

#include "Game.h"
#include "RecordedGame.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

const std::string Lost = "message Вы проиграли";

// A game at level 5 with the piece at (row, col), an enemy in contact and a
// star further on.
GameSetUp enemyInContact(int row, int col) {
    const std::string cells = (dots(col) + "PE*").substr(0, BoardCols);
    return GameSetUp()
        .board({std::to_string(row) + ":" + cells})
        .level(5)
        .score(100)
        .timeLeft(20)
        .starsLeft(30)
        .running();
}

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
        QTest::newRow("largest score at level 255") << 32767 << 255 << 24321;
        QTest::newRow("negative score") << -100 << 0 << 0;
        QTest::newRow("smallest score") << -32768 << 1 << 0;
    }

    void lossTakesThePenalty() {
        QFETCH(int, score);
        QFETCH(int, level);
        QFETCH(int, expected);
        RecordedGame losing(GameSetUp().score(score).level(level).running());
        losing.game.LoseGame();
        QCOMPARE(int{losing.state.Score}, expected);
        QCOMPARE(int{losing.state.Level}, level);
        QVERIFY(losing.state.GameOver);
        QVERIFY(!losing.host.timersRunning);
        QCOMPARE(losing.host.calls, (std::vector<std::string>{"stop", Lost, "title"}));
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
        RecordedGame running(enemyInContact(row, col));
        GameState& s = running.state;
        running.game.BoardTick();

        QCOMPARE(withoutStops(running.host.calls),
                 (std::vector<std::string>{explosion.toStdString(), Lost, "title"}));
        QCOMPARE(running.host.calls.front(), std::string("stop"));
        QVERIFY(s.GameOver);
        QCOMPARE(s.Score, 70);
        QCOMPARE(s.Level, 5);
        // Scrolled: the cell in contact took the star from two cells on.
        QCOMPARE(s.cell(row, col), std::uint8_t{CellPlayer});
        if (col + 2 < BoardCols)
            QCOMPARE(s.cell(row, col + 1), std::uint8_t{CellStar});
        QCOMPARE(s.TimeLeft, 19);
        QCOMPARE(s.StarsLeft, 30);
    }

    void crashAndTimeOutInOneTickLoseOnce() {
        RecordedGame running(enemyInContact(6, 2).timeLeft(0));
        running.game.BoardTick();
        QCOMPARE(running.count(Lost), 1);
        QCOMPARE(running.count("title"), 1);
        QCOMPARE(running.state.Score, 70);
        QCOMPARE(running.state.TimeLeft, -1);
        QVERIFY(running.state.GameOver);
    }

    void failingExplosionStopsTheTickAtOnce() {
        RecordedGame running(enemyInContact(6, 2));
        GameState& s = running.state;
        running.host.failExplosion = "Cannot open file boom.bmp";
        const GameState before = s;
        try {
            running.game.BoardTick();
            QFAIL("the explosion's error must leave the tick");
        } catch (const PlatformError& error) {
            QCOMPARE(std::string(error.what()), std::string("Cannot open file boom.bmp"));
        }
        QVERIFY(!running.host.timersRunning);
        QCOMPARE(running.count(Lost), 0);
        QCOMPARE(running.count("title"), 0);
        QCOMPARE(s.Board, before.Board);
        QCOMPARE(s.random.state(), before.random.state());
        QCOMPARE(s.TimeLeft, 20);
        QCOMPARE(s.Score, 100);
        QVERIFY(!s.GameOver);

        // Resumed with the picture back, the enemy still in contact crashes it.
        running.host.failExplosion.reset();
        running.game.BoardTick();
        QCOMPARE(running.count("explosion 6,2"), 1);
        QCOMPARE(running.count(Lost), 1);
        QVERIFY(s.GameOver);
    }

    void movingAwayAfterAFailedExplosionAvoidsTheCrash() {
        RecordedGame running(enemyInContact(6, 2));
        running.host.failExplosion = "Bitmap image is not valid";
        QVERIFY_THROWS_EXCEPTION(PlatformError, running.game.BoardTick());
        running.host.failExplosion.reset();
        running.game.KeyDown(38); // up
        running.game.BoardTick();
        QCOMPARE(running.count(Lost), 0);
        QVERIFY(!running.state.GameOver);
        QCOMPARE(running.state.TimeLeft, 19);
    }

    void failingTitleAfterACrashEndsTheTick() {
        RecordedGame running(enemyInContact(6, 2));
        GameState& s = running.state;
        running.host.failTitle = "Cannot open file begin.bmp";
        const GameState before = s;
        QVERIFY_THROWS_EXCEPTION(PlatformError, running.game.BoardTick());
        QCOMPARE(running.count(Lost), 1);
        QCOMPARE(s.Score, 70);
        QVERIFY(!s.GameOver);
        QCOMPARE(s.Board, before.Board);
        QCOMPARE(s.TimeLeft, 20);

        // Resumed, the enemy still in contact crashes the piece again.
        running.host.failTitle.reset();
        running.game.BoardTick();
        QCOMPARE(running.count(Lost), 2);
        QCOMPARE(s.Score, 70 - (5 + 17));
        QVERIFY(s.GameOver);
    }

    void failingTitleAfterATimeOutLosesAgainWhenResumed() {
        RecordedGame timingOut(GameSetUp().level(5).score(100).timeLeft(0).running());
        GameState& s = timingOut.state;
        timingOut.host.failTitle = "Bitmap image is not valid";
        QVERIFY_THROWS_EXCEPTION(PlatformError, timingOut.game.BoardTick());
        QCOMPARE(s.TimeLeft, -1);
        QCOMPARE(s.Score, 70);
        QVERIFY(!s.GameOver);

        timingOut.host.failTitle.reset();
        timingOut.game.BoardTick();
        QCOMPARE(s.TimeLeft, -2);
        QCOMPARE(timingOut.count(Lost), 2);
        QCOMPARE(s.Score, 48);
        QVERIFY(s.GameOver);
    }
};

QTEST_APPLESS_MAIN(LossTest)
#include "LossTest.moc"
