// SPDX-License-Identifier: GPL-3.0-or-later
// Start values, counter widths, the random source, level setup and dealing.

#include "CraftedRandom.h"
#include "Game.h"
#include "RecordingHost.h"
#include "TestBoard.h"

#include <QTest>

#include <limits>
#include <set>
#include <utility>

using namespace plimtok;
using plimtok::test::RecordingHost;

namespace {

// T is deduced from the argument, so the answer depends on the declared type of the field and not
// on its value. digits leaves out the sign bit, which is added back here: a signed 16-bit field
// has 15 digits and gives "signed 16".
template <typename T> QString widthOf(const T&) {
    return QStringLiteral("%1%2")
        .arg(std::numeric_limits<T>::is_signed ? "signed " : "unsigned ")
        .arg(std::numeric_limits<T>::digits + (std::numeric_limits<T>::is_signed ? 1 : 0));
}

} // namespace

// QtTest runs the private slots, and a slot with a partner ending in _data runs once per row of
// that table. The tests build their own objects, so none relies on another having run first.
class GameStateTest : public QObject {
    Q_OBJECT

  private slots:
    void freshGameHoldsTheStartValues() {
        RecordingHost host;
        Game game(host);
        const GameState& s = game.state;
        QCOMPARE(s.Score, 0);
        QCOMPARE(s.Level, 1);
        QCOMPARE(s.TimeLeft, 30);
        QCOMPARE(s.StarsLeft, 0);
        QCOMPARE(s.PlayerCol, 0);
        QCOMPARE(s.PlayerRow, 0);
        // A game that has not been started counts as over. The long session test relies on this to
        // call StartGame on its first pass.
        QVERIFY(s.GameOver);
        QCOMPARE(s.PlayerName, std::string());
        QCOMPARE(s.PassMark, std::string("не прошел,"));
        QVERIFY(test::boardDifferences(s, {}).isEmpty());
        // Building a Game must leave the host untouched, because other tests compare the complete
        // call list from this point on.
        QVERIFY(host.calls.empty());
    }

    // The widths set the range of the rules: level 255 gives a time of 65085, too large for a
    // signed 16-bit field, while its 130 stars still fit in 8 unsigned bits.
    void countersHaveTheirExactWidths() {
        GameState s;
        QCOMPARE(widthOf(s.Score), QStringLiteral("signed 16"));
        QCOMPARE(widthOf(s.Level), QStringLiteral("unsigned 8"));
        QCOMPARE(widthOf(s.TimeLeft), QStringLiteral("signed 32"));
        QCOMPARE(widthOf(s.StarsLeft), QStringLiteral("unsigned 8"));
        QCOMPARE(widthOf(s.PlayerCol), QStringLiteral("signed 16"));
        QCOMPARE(widthOf(s.PlayerRow), QStringLiteral("signed 16"));
        QCOMPARE(widthOf(s.Board[0]), QStringLiteral("unsigned 8"));
        QCOMPARE(s.Board.size(), std::size_t{600});
    }

    void boardIsStoredRowByRow() {
        GameState s;
        s.cell(2, 7) = CellStar;
        s.cell(19, 29) = CellEnemy;
        // A row has 30 columns, so (2, 7) lands at index 67 and the last cell (19, 29) at 599.
        QCOMPARE(s.Board[30 * 2 + 7], std::uint8_t{CellStar});
        QCOMPARE(s.Board[599], std::uint8_t{CellEnemy});
    }

    void randomSourceHoldsTheSeededStateBeforeTheFirstDraw() {
        // 1 advanced once by the 32-bit step: 1 * 22695477 + 1.
        GameState s;
        QCOMPARE(s.Random.state(), std::uint64_t{22695478});
    }

    void firstDrawsFollowTheSixtyFourBitStep() {
        // Worked out by hand from state 22695478, multiplier 346 * 2^32 + 20021.
        GameRandom random;
        // The low half gives 22695478 * 20021 + 1, which carries 105 into the high half. There
        // 22695478 * 346 + 105 is 7852635493, and its low 31 bits are 1410184549.
        QCOMPARE(random.next(), 1410184549u);
        QCOMPARE(random.next(), 672584604u);
        QCOMPARE(random.next(), 1915668986u);
    }

    void drawYieldsBits32To62OfTheNewState_data() {
        QTest::addColumn<quint64>("stateAfterDraw");
        QTest::addColumn<quint32>("drawn");
        QTest::newRow("high half only") << (quint64{5} << 32) << 5u;
        QTest::newRow("low half is dropped") << ((quint64{5} << 32) | 0xffffffffu) << 5u;
        // With the top bit kept, this draw would be 2^31 + 5 instead of 5.
        QTest::newRow("bit 63 is cleared") << ((quint64{1} << 63) | (quint64{5} << 32)) << 5u;
        QTest::newRow("largest value") << (quint64{0x7fffffff} << 32) << 0x7fffffffu;
        QTest::newRow("all bits set") << ~quint64{0} << 0x7fffffffu;
    }

    void drawYieldsBits32To62OfTheNewState() {
        QFETCH(quint64, stateAfterDraw);
        QFETCH(quint32, drawn);
        // The start state is worked backwards so that one draw lands on the state of the row.
        // Comparing the state after the draw also confirms that the inverse was right.
        GameRandom random = test::randomReaching(stateAfterDraw);
        QCOMPARE(random.next(), drawn);
        QCOMPARE(random.state(), stateAfterDraw);
    }

    void randomTakesItsModulusInFull() {
        // Neither 257 nor 258 fits in 8 bits. A modulus cut to 8 bits would be 2 and the result 1,
        // not 257.
        GameRandom random = test::randomYielding(257);
        QCOMPARE(random.random(258), 257u);
        random = test::randomYielding(1000);
        QCOMPARE(random.random(30), 10u);
    }

    // The rows follow three formulas: stars are 30 + 2 * level up to 130, time is level * level +
    // 60, and the interval is 1000 - 10 * level but at least 10. Level 49 gives 128 stars, 2401 +
    // 60 = 2461 and 510. Rows sit on both sides of the two limits, at levels 50 and 99.
    void setupLevelDerivesStarsTimeAndInterval_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("stars");
        QTest::addColumn<int>("time");
        QTest::addColumn<quint32>("interval");
        QTest::newRow("0") << 0 << 30 << 60 << 1000u;
        QTest::newRow("1") << 1 << 32 << 61 << 990u;
        QTest::newRow("10") << 10 << 50 << 160 << 900u;
        QTest::newRow("49") << 49 << 128 << 2461 << 510u;
        QTest::newRow("50") << 50 << 130 << 2560 << 500u;
        QTest::newRow("51") << 51 << 130 << 2661 << 490u;
        QTest::newRow("98") << 98 << 130 << 9664 << 20u;
        QTest::newRow("99") << 99 << 130 << 9861 << 10u;
        // From 99 on the tick stays at 10 ms instead of reaching 0 and wrapping.
        QTest::newRow("100") << 100 << 130 << 10060 << 10u;
        QTest::newRow("101") << 101 << 130 << 10261 << 10u;
        QTest::newRow("128") << 128 << 130 << 16444 << 10u;
        QTest::newRow("255") << 255 << 130 << 65085 << 10u;
    }

    void setupLevelDerivesStarsTimeAndInterval() {
        QFETCH(int, level);
        QFETCH(int, stars);
        QFETCH(int, time);
        QFETCH(quint32, interval);
        RecordingHost host;
        Game game(host);
        // Leftovers from an earlier level must be overwritten, not added to.
        game.state.StarsLeft = 7;
        game.state.TimeLeft = -3;
        game.SetupLevel(static_cast<std::uint8_t>(level));
        QCOMPARE(int{game.state.StarsLeft}, stars);
        QCOMPARE(game.state.TimeLeft, time);
        QCOMPARE(host.tickInterval, std::optional<std::uint32_t>(interval));
        // Setting the tick interval is the one host call, and setup draws no random numbers. A
        // draw here would shift the deal that follows.
        QCOMPARE(host.calls.size(), std::size_t{1});
        QCOMPARE(game.state.Random.state(), GameRandom::StartState);
    }

    // The fixed seed makes this deal repeatable. The first two draws, 1410184549 % 30 = 19 and
    // 672584604 % 20 = 4, put the first star at row 4, column 19.
    void firstLevelOneDealIsAlwaysTheSame() {
        RecordingHost host;
        Game game(host);
        game.SetupLevel(game.state.Level);
        game.DealBoard();

        // (row, column) of the eight stars and the piece.
        const std::pair<int, int> stars[] = {{4, 19}, {4, 26}, {3, 12},  {14, 26},
                                             {1, 6},  {4, 1},  {12, 10}, {19, 23}};
        GameState board;
        for (const auto& [row, col] : stars)
            board.cell(row, col) = CellStar;
        board.cell(13, 3) = CellPlayer;
        QCOMPARE(game.state.Board, board.Board);
        QCOMPARE(game.state.PlayerRow, 13);
        QCOMPARE(game.state.PlayerCol, 3);
        // Dealing places a quarter of the stars, 32 / 4 = 8, and leaves the count itself at 32.
        QCOMPARE(game.state.StarsLeft, 32);
        QCOMPARE(game.state.TimeLeft, 61);
        QCOMPARE(host.tickInterval, std::optional<std::uint32_t>(990));
        // 8 * 2 star draws and 2 for the piece: the 19th draw comes next.
        QCOMPARE(game.state.Random.next(), 819801706u);
    }

    // Placements are starsLeft / 4 in whole numbers: 30 gives 7, 50 gives 12, 130 gives 32 and 3
    // gives 0.
    void dealFollowsItsDraws_data() {
        QTest::addColumn<int>("starsLeft");
        QTest::addColumn<int>("placements");
        QTest::newRow("level 0") << 30 << 7;
        QTest::newRow("level 1") << 32 << 8;
        QTest::newRow("level 10") << 50 << 12;
        QTest::newRow("level 50 and above") << 130 << 32;
        QTest::newRow("three stars place none") << 3 << 0;
    }

    // Many deals in a row, each checked against a board laid out here from the
    // same draws: column then row per star, then the piece's row and column.
    void dealFollowsItsDraws() {
        QFETCH(int, starsLeft);
        QFETCH(int, placements);
        RecordingHost host;
        Game game(host);
        int repeatedCells = 0;
        int starsUnderPiece = 0;
        for (int deal = 0; deal < 300; ++deal) {
            // A board full of enemies shows that the deal clears the old cells before it places
            // anything.
            game.state.Board.fill(CellEnemy);
            game.state.StarsLeft = static_cast<std::uint8_t>(starsLeft);
            // Copied before the deal, so the copy can replay the same draws while the game
            // advances its own source. That source runs on from deal to deal, which gives the loop
            // varied boards.
            GameRandom draws = game.state.Random;
            game.DealBoard();

            GameState expected;
            std::set<std::pair<int, int>> placed;
            for (int i = 0; i < placements; ++i) {
                const int col = static_cast<int>(draws.next() % 30);
                const int row = static_cast<int>(draws.next() % 20);
                expected.cell(row, col) = CellStar;
                // insert reports false for a cell already in the set, so a star that falls on an
                // earlier one is counted. Such a star is not drawn again elsewhere.
                repeatedCells += placed.insert({row, col}).second ? 0 : 1;
            }
            // The piece takes its row first, the reverse of the stars, and its column is limited
            // to 0 to 4. Swapping these two draws would change both results.
            const int pieceRow = static_cast<int>(draws.next() % 20);
            const int pieceCol = static_cast<int>(draws.next() % 5);
            starsUnderPiece += expected.cell(pieceRow, pieceCol) == CellStar ? 1 : 0;
            // The piece is written last, so it replaces a star in the same cell.
            expected.cell(pieceRow, pieceCol) = CellPlayer;

            QCOMPARE(game.state.Board, expected.Board);
            QCOMPARE(int{game.state.PlayerRow}, pieceRow);
            QCOMPARE(int{game.state.PlayerCol}, pieceCol);
            QVERIFY(pieceCol <= 4);
            QCOMPARE(int{game.state.StarsLeft}, starsLeft);
            // Equal states prove that the deal used exactly two draws per star and two for the
            // piece.
            QCOMPARE(game.state.Random.state(), draws.state());
        }
        // With few or no stars the overlaps may not occur in 300 deals, so they are demanded from
        // 12 placements up.
        if (placements >= 12) {
            // The run met both overlaps the deal must handle.
            QVERIFY(repeatedCells > 0);
            QVERIFY(starsUnderPiece > 0);
        }
    }
};

QTEST_APPLESS_MAIN(GameStateTest)
#include "GameStateTest.moc"
