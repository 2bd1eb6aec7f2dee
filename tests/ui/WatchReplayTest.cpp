// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a replay: the board after N recorded ticks is the board the rules
// held after N ticks, drawn from the game folder's pictures; keys pressed on
// the watching window do not reach its rules; boxes show as captions; the
// recorded times decide what has been played; the pictures are those of the
// set the player had switched to.

#include "BmpFixture.h"
#include "Game.h"
#include "NullHost.h"
#include "ReplayWatchWindow.h"
#include "ScratchFolder.h"

#include <QTest>

#include <map>
#include <optional>
#include <vector>

using namespace plimtok;
using namespace plimtok::test;

namespace {

const std::map<std::uint8_t, QRgb> CellColours{{CellEmpty, qRgb(0, 0, 90)},
                                               {CellPlayer, qRgb(220, 30, 30)},
                                               {CellEnemy, qRgb(30, 200, 30)},
                                               {CellShot, qRgb(240, 240, 0)},
                                               {CellStar, qRgb(255, 255, 255)}};

// The black-and-white set, each cell a colour of its own.
const std::map<std::uint8_t, QRgb> AlternateCellColours{{CellEmpty, qRgb(10, 10, 10)},
                                                        {CellPlayer, qRgb(200, 200, 200)},
                                                        {CellEnemy, qRgb(120, 120, 120)},
                                                        {CellShot, qRgb(60, 60, 60)},
                                                        {CellStar, qRgb(250, 250, 250)}};
constexpr QRgb TitleColour = qRgb(70, 0, 70);
constexpr QRgb AlternateTitleColour = qRgb(90, 90, 90);

void writePictures() {
    writeFile("nebo.bmp", solidBmp(30, 30, CellColours.at(CellEmpty)));
    writeFile("pl.bmp", solidBmp(30, 30, CellColours.at(CellPlayer)));
    writeFile("vr.bmp", solidBmp(30, 30, CellColours.at(CellEnemy)));
    writeFile("vis.bmp", solidBmp(30, 30, CellColours.at(CellShot)));
    writeFile("bon.bmp", solidBmp(30, 30, CellColours.at(CellStar)));
    writeFile("begin.bmp", solidBmp(900, 600, TitleColour));
    writeFile("boom.bmp", solidBmp(90, 90, qRgb(255, 128, 0)));
}

void writeAlternatePictures() {
    writeFile("neboCB.bmp", solidBmp(30, 30, AlternateCellColours.at(CellEmpty)));
    writeFile("plCB.bmp", solidBmp(30, 30, AlternateCellColours.at(CellPlayer)));
    writeFile("vrCB.bmp", solidBmp(30, 30, AlternateCellColours.at(CellEnemy)));
    writeFile("visCB.bmp", solidBmp(30, 30, AlternateCellColours.at(CellShot)));
    writeFile("bonCB.bmp", solidBmp(30, 30, AlternateCellColours.at(CellStar)));
    writeFile("beginCB.bmp", solidBmp(900, 600, AlternateTitleColour));
}

// The cells of the drawn board that do not show their code's colour in the
// set: how many, and the first of them; empty when there are none.
QString cellsDrawnWrong(const QImage& drawn, const GameState& state,
                        const std::map<std::uint8_t, QRgb>& colours) {
    int wrong = 0;
    QString first;
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col < BoardCols; ++col) {
            if (drawn.pixel(col * 30 + 15, row * 30 + 15) == colours.at(state.cell(row, col)))
                continue;
            if (wrong++ == 0)
                first = QString("(%1,%2)").arg(row).arg(col);
        }
    }
    return wrong == 0 ? QString() : QString("%1 cells drawn wrong, first %2").arg(wrong).arg(first);
}

// A window that types a name, answers nothing else and remembers the rules'
// state after every tick.
class PlayingHost : public NullHost {
  public:
    Game game{*this};
    std::vector<GameState> afterTick;

    void askPlayerName() override { game.state.PlayerName = "Ann"; }

    void tick() {
        game.BoardTick();
        afterTick.push_back(game.state);
    }
};

} // namespace

class WatchReplayTest : public QObject {
    Q_OBJECT

  private slots:
    void theWatchedBoardAfterNTicksIsTheRulesBoard() {
        ScratchFolder folder;
        writePictures();
        PlayingHost host;
        std::uint32_t now = 2000;
        host.game.recording().setClock([&now] { return now; });
        host.game.startOrResume();
        const int keys[] = {40, 39, 32, 38, 39, 40, 37};
        for (int round = 0; round < 12; ++round) {
            now += 300;
            host.game.KeyDown(keys[round % 7]);
            now += 200;
            host.tick();
            now += 990;
            host.tick();
            if (host.game.state.GameOver)
                host.game.startOrResume();
        }

        ReplayWatchWindow watch(host.game.recording().records());
        watch.setPaused(true);
        watch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watch));
        for (const std::uint64_t ticks : {1u, 2u, 7u, 15u, 24u}) {
            watch.playTicks(ticks);
            QVERIFY2(watch.run().ticksPlayed() == ticks, watch.run().divergence().c_str());
            const GameState& expected = host.afterTick[ticks - 1];
            QVERIFY2(watch.run().state().Board == expected.Board,
                     qPrintable(QString("after %1 ticks").arg(ticks)));
            QCOMPARE(watch.run().state().TimeLeft, expected.TimeLeft);
            const QString wrong =
                cellsDrawnWrong(watch.boardView->picture(), expected, CellColours);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }

        // Keys on the watching window leave its game alone.
        const GameState before = watch.run().state();
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Space, Qt::Key_Down})
            QTest::keyClick(&watch, key);
        QVERIFY(watch.run().state().Board == before.Board);
        QCOMPARE(watch.run().state().PlayerCol, before.PlayerCol);
    }

    void theRecordedTimesDecideWhatHasBeenPlayed() {
        ScratchFolder folder;
        writePictures();
        PlayingHost host;
        std::uint32_t now = 1000;
        host.game.recording().setClock([&now] { return now; });
        host.game.startOrResume();
        // Ticks every 990 ms at level 1; the first at 1992 ms, a time the
        // recording keeps exactly (it keeps steps of 8 ms).
        now = 1992;
        for (int i = 0; i < 10; ++i) {
            host.tick();
            now += 990;
        }
        ReplayWatchWindow watch(host.game.recording().records());
        watch.setPaused(true);
        // The start at 1000 ms opens the name dialog: its answer and the start
        // play at once; the ticks follow at their own times.
        watch.playUntil(1000);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{0});
        QVERIFY2(watch.caption->text().contains(QString::fromUtf8("Имя: Ann")),
                 qPrintable(watch.caption->text()));
        watch.playUntil(1992 + 990 * 2);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{3});
        watch.playUntil(1992 + 990 * 3 - 1);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{3});
        watch.playUntil(1992 + 990 * 9);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{10});
    }

    // The player switches to the black-and-white set and back, as the menu
    // does it: the switch, then a pause. The watcher shows each stretch in
    // the set the player saw, the title of the pause in the new set, and the
    // rules take no notice of the switches.
    void theWatcherShowsThePictureSetThePlayerSwitchedTo() {
        ScratchFolder folder;
        writePictures();
        writeAlternatePictures();
        PlayingHost host;
        // Each record seconds after the last: the runs of ticks between fit
        // in their time at level 1, as no faster recording is a game's.
        std::uint32_t now = 0;
        host.game.recording().setClock([&now] { return now += 4000; });
        const auto switchTo = [&host](int set) {
            host.game.recording().pictureSet(set);
            host.game.pauseGame();
            host.game.startOrResume();
        };
        host.game.startOrResume();
        for (int i = 0; i < 3; ++i)
            host.tick();
        switchTo(AlternateGraphics);
        for (int i = 0; i < 3; ++i)
            host.tick();
        switchTo(StandardGraphics);
        host.tick();
        QVERIFY(!host.game.state.GameOver);

        ReplayWatchWindow watch(host.game.recording().records());
        watch.setPaused(true);
        const auto shownAfter = [&](std::uint64_t ticks, const auto& colours) {
            watch.playTicks(ticks);
            return cellsDrawnWrong(watch.boardView->picture(), host.afterTick[ticks - 1], colours);
        };
        QString wrong = shownAfter(3, CellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!watch.run().pictureSet().has_value());
        // The fourth tick comes after the switch and its pause: the pause's
        // title was read from the new set.
        wrong = shownAfter(4, AlternateCellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(watch.run().pictureSet().value_or(-1), static_cast<int>(AlternateGraphics));
        QCOMPARE(watch.titleView->picture().pixel(450, 300), AlternateTitleColour);
        wrong = shownAfter(6, AlternateCellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        wrong = shownAfter(7, CellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(watch.titleView->picture().pixel(450, 300), TitleColour);

        // The rules played on as if nothing had been switched.
        QVERIFY2(watch.run().divergence().empty(), watch.run().divergence().c_str());
        QVERIFY(watch.run().state().Board == host.game.state.Board);
        QCOMPARE(watch.run().state().random.state(), host.game.state.random.state());
    }
};

QTEST_MAIN(WatchReplayTest)
#include "WatchReplayTest.moc"
