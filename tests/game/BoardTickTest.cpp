// SPDX-License-Identifier: GPL-3.0-or-later
// The board tick: the scroll, the cells drawn at the right edge, contact with
// a star and the time running down. Crashes and losses are in LossTest.

#include "BoardText.h"
#include "CraftedRandom.h"
#include "Game.h"
#include "RecordingHost.h"
#include "TestBoard.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace plimtok;
using plimtok::test::RecordingHost;

namespace {

// Pads a board row so that what follows lands in a chosen column: dots(28) + "*" puts the star in
// column 28, since columns count from 0.
QString dots(int count) {
    return QString(count, '.');
}

// The spawn table, k = random(Level + 3).
std::uint8_t spawnFor(std::uint32_t k) {
    // Two empties and one star in each ten numbers, up to 52. Level 7 draws k from 0 to 9 and so
    // has 2 empties, 1 star and 7 enemies.
    static constexpr std::uint32_t empties[] = {0, 1, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51};
    static constexpr std::uint32_t stars[] = {2, 12, 22, 32, 42, 52};
    if (std::find(std::begin(empties), std::end(empties), k) != std::end(empties))
        return CellEmpty;
    if (std::find(std::begin(stars), std::end(stars), k) != std::end(stars))
        return CellStar;
    // Covers the gaps in the table and every k above 52, so from level 51 on a higher level adds
    // nothing but enemies.
    return CellEnemy;
}

// A game in mid-play with known counters, so that a test can tell exactly what one tick changed.
// It sets the piece's coordinates but not its cell; the board comes from setBoard afterwards.
struct RunningGame {
    RecordingHost host;
    // Holds on to the host given here, so host must stay declared first: members are built in that
    // order and destroyed in reverse.
    Game game{host};

    RunningGame(int level, int row, int col) {
        game.state.Level = static_cast<std::uint8_t>(level);
        game.state.PlayerRow = static_cast<std::int16_t>(row);
        game.state.PlayerCol = static_cast<std::int16_t>(col);
        game.state.TimeLeft = 50;
        game.state.StarsLeft = 20;
        game.state.Score = 40;
        game.state.GameOver = false;
    }
};

} // namespace

// The tests set up a board as text, run a tick or a draw, and compare the cells, the counters and
// the generator's state. In the text "5:*.E" is row 5 from column 0 on: * is a star, E an enemy, P
// the piece, | a shot and a dot an empty cell.
class BoardTickTest : public QObject {
    Q_OBJECT

  private slots:
    void tickScrollsTheBoard_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // Column 29 is left out because its content is drawn at random; the test checks it
        // separately.
        QTest::addColumn<QStringList>("expected"); // columns 0 to 28
        QTest::addColumn<int>("starsTaken");

        // The piece sits in row 10 unless the case is about it.
        QTest::newRow("star, empty, enemy") << 1 << QStringList{"5:*.E", "10:...P"} << 10 << 3
                                            << QStringList{"5:.E", "10:...P"} << 0;
        // The star in column 0 drops off the board, the enemy in column 6 moves to 5, and the shot
        // stays in column 9. The enemy beyond the shot moves from 28 to 27, so a shot does not
        // stop the cells to its right.
        QTest::newRow("row moves one cell left around a shot")
            << 1 << QStringList{"3:*E.*..E..|" + dots(18) + "E", "10:P"} << 10 << 0
            << QStringList{"3:E.*..E...|" + dots(17) + "E", "10:P"} << 0;
        QTest::newRow("column 29 moves to column 28")
            << 1 << QStringList{"7:" + dots(29) + "*", "10:P"} << 10 << 0
            << QStringList{"7:" + dots(28) + "*", "10:P"} << 0;

        // Shots stand still and take what reaches them.
        QTest::newRow("shot stays in place")
            << 1 << QStringList{"2:..|", "10:P"} << 10 << 0 << QStringList{"2:..|", "10:P"} << 0;
        QTest::newRow("object arriving next to a shot waits there")
            << 1 << QStringList{"2:..|.E", "10:P"} << 10 << 0 << QStringList{"2:..|E", "10:P"} << 0;
        // The enemy would move from column 3 into the shot in column 2, so both go; the star
        // behind it still moves from 4 to 3.
        QTest::newRow("shot and the object next to it vanish")
            << 1 << QStringList{"2:..|E*", "10:P"} << 10 << 0 << QStringList{"2:...*", "10:P"} << 0;
        QTest::newRow("shot in column 0 takes a star")
            << 1 << QStringList{"2:|*", "10:P"} << 10 << 0 << QStringList{"10:P"} << 0;
        // Only the shot in column 3 meets the enemy from column 4. The one in column 2 is left for
        // a later object.
        QTest::newRow("second of two shots takes the object")
            << 1 << QStringList{"2:..||E", "10:P"} << 10 << 0 << QStringList{"2:..|", "10:P"} << 0;
        // The star in column 0 would otherwise drop off the board; the shot directly to its right
        // holds it there.
        QTest::newRow("object left of a shot stays put")
            << 1 << QStringList{"2:*|", "10:P"} << 10 << 0 << QStringList{"2:*|", "10:P"} << 0;
        QTest::newRow("object further left moves away from a shot")
            << 1 << QStringList{"2:.E.|", "10:P"} << 10 << 0 << QStringList{"2:E..|", "10:P"} << 0;
        // The enemy in row 5 guards against a shot at the last column reaching into the start of
        // the next row.
        QTest::newRow("shot in column 29 is overwritten and touches no other row")
            << 1 << QStringList{"4:" + dots(28) + "P|", "5:" + dots(29) + "E"} << 4 << 28
            << QStringList{"4:" + dots(28) + "P", "5:" + dots(28) + "E"} << 0;
        QTest::newRow("shot in column 29 without the piece")
            << 1 << QStringList{"6:" + dots(27) + "E.|", "10:P"} << 10 << 0
            << QStringList{"6:" + dots(26) + "E", "10:P"} << 0;

        // The piece's cell never shifts.
        QTest::newRow("piece in column 0")
            << 1 << QStringList{"8:P.*E"} << 8 << 0 << QStringList{"8:P*E"} << 0;
        QTest::newRow("piece in column 0 takes the star in contact")
            << 1 << QStringList{"8:P*E"} << 8 << 0 << QStringList{"8:PE"} << 1;
        // The star left of the piece stays in column 0, while the enemy moves from 3 to 2.
        QTest::newRow("piece in column 1 keeps column 0")
            << 1 << QStringList{"9:*P.E"} << 9 << 1 << QStringList{"9:*PE"} << 0;
        // The enemy in column 0 drops off, the star moves from 1 to 0, and column 1 is left empty
        // because the piece does not shift.
        QTest::newRow("piece in column 2 lets the left cells move")
            << 1 << QStringList{"9:E*P.*"} << 9 << 2 << QStringList{"9:*.P*"} << 0;
        QTest::newRow("piece in column 28") << 1 << QStringList{"11:" + dots(26) + "E.P"} << 11
                                            << 28 << QStringList{"11:" + dots(25) + "E..P"} << 0;
        QTest::newRow("piece in column 28 takes the star in column 29")
            << 1 << QStringList{"11:" + dots(28) + "P*"} << 11 << 28
            << QStringList{"11:" + dots(28) + "P"} << 1;
        // The star in column 3 is counted, then the enemy from column 4 takes its cell.
        QTest::newRow("star in contact is overwritten from two cells on")
            << 1 << QStringList{"12:..P*E"} << 12 << 2 << QStringList{"12:..PE"} << 1;

        // A shot directly left of the piece clears both cells.
        QTest::newRow("shot left of the piece")
            << 1 << QStringList{"12:.|P.E"} << 12 << 2 << QStringList{"12:...E"} << 0;
        // The star is counted as taken and still moves from column 2 into the cleared cell 1, so
        // it stays visible on the board.
        QTest::newRow("shot left of the piece with a star in contact")
            << 1 << QStringList{"12:|P*"} << 12 << 1 << QStringList{"12:.*"} << 1;

        // A piece whose cell was cleared blocks nothing.
        QTest::newRow("objects pass through the empty piece cell")
            << 1 << QStringList{"14:*..E"} << 14 << 1 << QStringList{"14:..E"} << 0;
        // Contact goes by the piece's coordinates and not by its cell, so the star counts although
        // no piece is drawn.
        QTest::newRow("star in contact moves into the empty piece cell")
            << 1 << QStringList{"15:.*E"} << 15 << 0 << QStringList{"15:*E"} << 1;

        // Other levels only change what is drawn at the right edge.
        QTest::newRow("level 0") << 0 << QStringList{"5:*.E", "10:...P"} << 10 << 3
                                 << QStringList{"5:.E", "10:...P"} << 0;
        QTest::newRow("level 255") << 255 << QStringList{"5:*.E", "10:...P"} << 10 << 3
                                   << QStringList{"5:.E", "10:...P"} << 0;
    }

    // Runs one tick per case and checks the whole state, including what must not change. Each case
    // has to keep clear of a loss and of any call to the host.
    void tickScrollsTheBoard() {
        QFETCH(int, level);
        QFETCH(QStringList, board);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QStringList, expected);
        QFETCH(int, starsTaken);

        RunningGame running(level, row, col);
        GameState& s = running.game.state;
        test::setBoard(s, board);
        // A copy taken before the tick, so the test can replay the same draws and predict column
        // 29.
        GameRandom draws = s.Random;

        running.game.BoardTick();

        const QString differences = test::boardDifferences(s, expected, BoardCols - 2);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        // One draw per row, top to bottom, lands in column 29.
        for (int r = 0; r < BoardRows; ++r) {
            // The cast widens the level before 3 is added, so level 255 gives 258.
            const std::uint8_t drawn = spawnFor(draws.random(std::uint32_t(level) + 3));
            QCOMPARE(test::cellChar(s.cell(r, BoardCols - 1)), test::cellChar(drawn));
        }
        // SpawnValue keeps the last draw, which belongs to the bottom row.
        QCOMPARE(s.SpawnValue, s.cell(BoardRows - 1, BoardCols - 1));
        // Equal states prove that the tick drew once per row and used the generator for nothing
        // else.
        QCOMPARE(s.Random.state(), draws.state());
        QCOMPARE(int{s.PlayerRow}, row);
        QCOMPARE(int{s.PlayerCol}, col);
        QCOMPARE(s.TimeLeft, 49);
        QCOMPARE(int{s.StarsLeft}, 20 - starsTaken);
        QCOMPARE(s.Score, 40);
        QVERIFY(!s.GameOver);
        QVERIFY(running.host.calls.empty());
    }

    // Uses the game's own first deal instead of a crafted board, so the expected stars depend on
    // the generator's starting state and on the order of draws in StartGame.
    void firstTickAfterTheFirstDealMovesEveryStarLeft() {
        RecordingHost host;
        Game game(host);
        game.StartGame();
        game.BoardTick();
        const QStringList expected = {"1:.....*",
                                      "3:" + dots(11) + "*",
                                      "4:*" + dots(17) + "*" + dots(6) + "*",
                                      "12:" + dots(9) + "*",
                                      "13:...P",
                                      "14:" + dots(25) + "*",
                                      "19:" + dots(22) + "*"};
        const QString differences = test::boardDifferences(game.state, expected, BoardCols - 2);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
        // The tick has already taken one, so the deal started at 61.
        QCOMPARE(game.state.TimeLeft, 60);
        // No star was in contact with the piece, so the count is still that of the deal.
        QCOMPARE(game.state.StarsLeft, 32);
    }

    void starInContactCountsWithoutTimeBonus_data() {
        QTest::addColumn<int>("starsLeft");
        QTest::addColumn<int>("expectedStarsLeft");
        QTest::newRow("several left") << 20 << 19;
        QTest::newRow("the last one") << 1 << 0;
        // The count must stop at 0; as an unsigned byte it would otherwise wrap to 255.
        QTest::newRow("none left to collect") << 0 << 0;
    }

    void starInContactCountsWithoutTimeBonus() {
        QFETCH(int, starsLeft);
        QFETCH(int, expectedStarsLeft);
        RunningGame running(1, 6, 4);
        GameState& s = running.game.state;
        test::setBoard(s, {"6:....P*"});
        s.StarsLeft = static_cast<std::uint8_t>(starsLeft);
        running.game.BoardTick();
        QCOMPARE(int{s.StarsLeft}, expectedStarsLeft);
        // 50 less the tick's own 1: a star taken by contact adds no time.
        QCOMPARE(s.TimeLeft, 49);
        QCOMPARE(test::cellChar(s.cell(6, 5)), '.');
        QVERIFY(running.host.calls.empty());
    }

    void timeRunsDownOncePerTick_data() {
        QTest::addColumn<int>("timeLeft");
        QTest::addColumn<bool>("lost");
        QTest::newRow("plenty") << 61 << false;
        QTest::newRow("one tick left") << 1 << false;
        // The tick that takes 1 to 0 is still played; the loss comes with the next, from 0 to -1.
        // TimeLeft therefore has to be signed.
        QTest::newRow("none left") << 0 << true;
    }

    void timeRunsDownOncePerTick() {
        QFETCH(int, timeLeft);
        QFETCH(bool, lost);
        RunningGame running(5, 6, 2);
        GameState& s = running.game.state;
        // With the piece alone on the board nothing can hit it, so a loss can come only from the
        // time.
        test::setBoard(s, {"6:..P"});
        s.TimeLeft = timeLeft;
        s.Score = 100;
        running.game.BoardTick();
        QCOMPARE(s.TimeLeft, timeLeft - 1);
        QCOMPARE(s.GameOver, lost);
        // The loss takes 30 points here, 100 to 70.
        QCOMPARE(s.Score, lost ? 70 : 100);
        const std::vector<std::string> lossCalls = {"stop", "message Вы проиграли", "title"};
        // The order counts as well: the game stops before the message opens, and the title
        // follows.
        QCOMPARE(running.host.calls, lost ? lossCalls : std::vector<std::string>{});
        QCOMPARE(s.Level, 5);
    }

    void drawSpawnFollowsTheTable_data() {
        QTest::addColumn<int>("level");
        // Levels 50 and 51 stand on either side of the table's end: their highest k are 52, the
        // last star, and 53, the first number past the table.
        for (int level : {0, 1, 7, 50, 51, 60, 200, 255})
            QTest::addRow("level %d", level) << level;
    }

    // Every k that random(Level + 3) can give, crafted one at a time.
    void drawSpawnFollowsTheTable() {
        QFETCH(int, level);
        RecordingHost host;
        Game game(host);
        game.state.Level = static_cast<std::uint8_t>(level);
        for (std::uint32_t k = 0; k < std::uint32_t(level) + 3; ++k) {
            game.state.Random = test::randomYielding(k);
            const GameRandom before = game.state.Random;
            game.DrawSpawn();
            QVERIFY2(game.state.SpawnValue == spawnFor(k), qPrintable(QString("k = %1").arg(k)));
            // Advancing the copy by a single step shows that DrawSpawn draws exactly once,
            // whatever the result.
            GameRandom oneDraw = before;
            oneDraw.next();
            QCOMPARE(game.state.Random.state(), oneDraw.state());
        }
    }

    void drawSpawnTakesTheLevelSumInFull() {
        // At level 255 the modulus is 258, not 258 - 256 = 2.
        RecordingHost host;
        Game game(host);
        game.state.Level = 255;
        // 257 is the highest k and an enemy; with a modulus of 2 it would give 1, an empty cell.
        game.state.Random = test::randomYielding(257);
        game.DrawSpawn();
        QCOMPARE(game.state.SpawnValue, std::uint8_t{CellEnemy});
        // 309 mod 258 = 51, the last empty in the table; 309 itself would be an enemy.
        game.state.Random = test::randomYielding(258 + 51);
        game.DrawSpawn();
        QCOMPARE(game.state.SpawnValue, std::uint8_t{CellEmpty});
    }

    void drawSpawnOddsMatchTheLevel_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("empty");
        QTest::addColumn<double>("star");
        QTest::addColumn<double>("enemy");
        // The odds count table entries among Level + 3 numbers. Level 0 has k = 0, 1 and 2: two
        // empties and one star.
        QTest::newRow("level 0") << 0 << 2.0 / 3 << 1.0 / 3 << 0.0;
        QTest::newRow("level 1") << 1 << 0.5 << 0.25 << 0.25;
        QTest::newRow("level 7") << 7 << 0.2 << 0.1 << 0.7;
        QTest::newRow("level 50") << 50 << 12.0 / 53 << 6.0 / 53 << 35.0 / 53;
        QTest::newRow("level 60") << 60 << 12.0 / 63 << 6.0 / 63 << 45.0 / 63;
        QTest::newRow("level 255") << 255 << 12.0 / 258 << 6.0 / 258 << 240.0 / 258;
    }

    void drawSpawnOddsMatchTheLevel() {
        QFETCH(int, level);
        QFETCH(double, empty);
        QFETCH(double, star);
        QFETCH(double, enemy);
        RecordingHost host;
        Game game(host);
        game.state.Level = static_cast<std::uint8_t>(level);
        // With this many draws the standard deviation of a share is at most about 0.002, so the
        // 0.01 allowed below is nearly five times that.
        constexpr int Draws = 60000;
        // Indexed by the cell value itself, so a new cell value above 5 would need a longer array.
        int counts[6] = {};
        for (int i = 0; i < Draws; ++i) {
            game.DrawSpawn();
            ++counts[game.state.SpawnValue];
        }
        // No draw may produce a piece, a shot or the value 4.
        QCOMPARE(counts[CellPlayer] + counts[CellShot] + counts[4], 0);
        QVERIFY(std::abs(counts[CellEmpty] / double(Draws) - empty) < 0.01);
        QVERIFY(std::abs(counts[CellStar] / double(Draws) - star) < 0.01);
        QVERIFY(std::abs(counts[CellEnemy] / double(Draws) - enemy) < 0.01);
        // The tolerance alone would let up to 599 enemies through, so zero odds are checked
        // exactly.
        if (enemy == 0.0)
            QCOMPARE(counts[CellEnemy], 0);
    }

    void levelZeroNeverBringsAnEnemy() {
        RunningGame running(0, 0, 0);
        GameState& s = running.game.state;
        // The 50 set by RunningGame would run out and lose the game on tick 51, long before the
        // 3000 are done.
        s.TimeLeft = 100000;
        test::setBoard(s, {"0:P"});
        int starsSeen = 0;
        for (int tick = 0; tick < 3000; ++tick) {
            running.game.BoardTick();
            for (std::uint8_t cell : s.Board) {
                QVERIFY(cell != CellEnemy);
                // Counts a star again on each tick it stays on the board. The sum only has to show
                // that the loop saw some, so that the enemy check did not pass on an empty board.
                starsSeen += cell == CellStar ? 1 : 0;
            }
        }
        QVERIFY(starsSeen > 0);
        QVERIFY(!s.GameOver);
    }

    // The level is read at each draw and not kept from the start of the game: the same crafted
    // number gives another cell once Level changes.
    void levelTypedInDuringAGameChangesTheNextDraws() {
        RunningGame running(0, 0, 0);
        GameState& s = running.game.state;
        s.Level = 255;
        // 100 mod 258 = 100, past the end of the table, hence an enemy.
        s.Random = test::randomYielding(100);
        running.game.DrawSpawn();
        QCOMPARE(s.SpawnValue, std::uint8_t{CellEnemy});
        s.Level = 0;
        s.Random = test::randomYielding(100);
        running.game.DrawSpawn();
        // 100 mod 3 = 1.
        QCOMPARE(s.SpawnValue, std::uint8_t{CellEmpty});
    }
};

// No application object is created: the tests call the game directly and RecordingHost stands in
// for the window, so no event loop or timer is needed.
QTEST_APPLESS_MAIN(BoardTickTest)
#include "BoardTickTest.moc"
