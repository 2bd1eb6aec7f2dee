// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a replay: the board after N recorded ticks is the board the rules
// held after N ticks, drawn from the game folder's pictures; keys pressed on
// the watching window do not reach its rules; boxes show as captions; the
// recorded times decide what has been played; the pictures are those of the
// set the player had switched to.

#include "BmpFixture.h"
#include "BoardDisplay.h"
#include "Game.h"
#include "NullHost.h"
#include "ReplayWatchWindow.h"
#include "ScratchFolder.h"

#include <QLabel>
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

// A window whose boxes stay open `boxMs` and whose name dialog `nameMs` on
// the recording's clock; it notes where and when the piece crashed and when
// the box after it closed.
class TimedHost : public NullHost {
  public:
    Game game{*this};
    std::uint32_t now = 1000;
    std::uint32_t boxMs = 10'000;
    std::uint32_t nameMs = 0;
    std::optional<std::pair<int, int>> crashAt;
    std::uint32_t crashMs = 0;
    std::uint32_t boxClosedMs = 0;
    // The board of the last tick before the crash: the last frame drawn.
    GameState beforeCrash;

    TimedHost() {
        game.recording().setClock([this] { return now; });
    }
    void askPlayerName() override {
        now += nameMs;
        game.state.PlayerName = "Ann";
    }
    void drawExplosion(int row, int col) override {
        crashAt = {row, col};
        crashMs = now;
    }
    void showMessage(const std::string&) override {
        now += boxMs;
        boxClosedMs = now;
    }
    void tick() {
        now += 992;
        const std::uint32_t tickMs = now;
        const GameState before = game.state;
        game.BoardTick();
        if (crashAt && crashMs == tickMs)
            beforeCrash = before;
    }
    // Plays games of the first level with the piece left where it is until
    // one ends in a crash.
    bool playUntilCrash() {
        game.startOrResume();
        for (int i = 0; i < 1000 && !crashAt; ++i) {
            tick();
            if (game.state.GameOver && !crashAt)
                game.startOrResume();
        }
        return crashAt.has_value();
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

        // The game's keys on the watching window leave its game alone.
        const GameState before = watch.run().state();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Insert})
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
        // The start at 1000 ms opens the name dialog, answered at once; the
        // ticks follow at their own times.
        watch.playUntil(1000);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{0});
        watch.playUntil(1992 + 990 * 2);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{3});
        watch.playUntil(1992 + 990 * 3 - 1);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{3});
        watch.playUntil(1992 + 990 * 9);
        QCOMPARE(watch.run().ticksPlayed(), std::uint64_t{10});
    }

    // The crash shows the explosion over the board of the last frame for as
    // long as "Вы проиграли" was open, with the box as the caption; then the
    // title, and the caption goes with the box.
    void aCrashShowsTheExplosionUntilTheBoxIsAnswered() {
        ScratchFolder folder;
        writePictures();
        TimedHost host;
        QVERIFY(host.playUntilCrash());
        host.now += 3000;
        host.game.startOrResume();
        const std::uint32_t nextGameMs = host.now;
        host.tick();

        ReplayWatchWindow watch(host.game.recording().records());
        watch.setPaused(true);
        watch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watch));
        const auto [row, col] = host.crashAt.value_or(std::pair{-1, -1});
        const QPoint explosionAt =
            BoardDisplay::BoardRect.topLeft() + QPoint((col - 1) * 30, (row - 1) * 30);
        for (const std::uint32_t intoTheBox : {0u, 5000u, 9900u}) {
            watch.seek(host.crashMs + intoTheBox);
            const QString at = QString("%1 ms into the box").arg(intoTheBox);
            QVERIFY2(watch.parts.explosionLayer->isShowingExplosion(), qPrintable(at));
            QCOMPARE(watch.parts.explosionLayer->explosionTopLeft(), explosionAt);
            QVERIFY2(!watch.titleView->isVisible(), qPrintable(at));
            QCOMPARE(watch.caption->text(), QString::fromUtf8("Вы проиграли"));
            const QString wrong =
                cellsDrawnWrong(watch.boardView->picture(), host.beforeCrash, CellColours);
            QVERIFY2(wrong.isEmpty(), qPrintable(at + ": " + wrong));
        }
        watch.seek(host.boxClosedMs + 100);
        QVERIFY(!watch.parts.explosionLayer->isShowingExplosion());
        QVERIFY(watch.titleView->isVisible());
        QCOMPARE(watch.caption->text(), QString());
        watch.seek(nextGameMs + 500);
        QVERIFY(!watch.titleView->isVisible());
        QCOMPARE(watch.caption->text(), QString());
    }

    // While the name dialog was open the game showed the title; the watcher
    // too, with the dialog as the caption, until the name was typed.
    void theNameDialogShowsOverTheTitleUntilItsAnswer() {
        ScratchFolder folder;
        writePictures();
        TimedHost host;
        host.nameMs = 27'000;
        host.game.startOrResume();
        const std::uint32_t answeredMs = host.now;
        for (int i = 0; i < 3; ++i)
            host.tick();

        ReplayWatchWindow watch(host.game.recording().records());
        watch.setPaused(true);
        watch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watch));
        for (const std::uint32_t at : {1000u, 14'000u, answeredMs - 100}) {
            watch.seek(at);
            QVERIFY2(watch.titleView->isVisible(), qPrintable(QString("at %1 ms").arg(at)));
            QCOMPARE(watch.titleView->picture().pixel(450, 300), TitleColour);
            QCOMPARE(watch.caption->text(), QString::fromUtf8("Имя: Ann"));
        }
        watch.seek(answeredMs + 100);
        QVERIFY(!watch.titleView->isVisible());
        QCOMPARE(watch.caption->text(), QString());
    }

    // The status column is the game's: each field under its caption, and
    // the start arrow over the title.
    void theStatusColumnHasTheGamesCaptionsAndTheStartArrow() {
        ScratchFolder folder;
        writePictures();
        TimedHost host;
        host.game.startOrResume();
        host.tick();
        ReplayWatchWindow watch(host.game.recording().records());
        watch.setPaused(true);
        watch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watch));
        QStringList captions;
        for (const QLabel* label : watch.findChildren<QLabel*>())
            if (label->isVisible())
                captions << label->text();
        for (const char* caption : {"Сложность", "Счёт", "Осталось", "времени", "Звёзд:"})
            QVERIFY2(captions.contains(QString::fromUtf8(caption)), caption);
        QVERIFY(!watch.parts.startArrow->picture().isNull());
        QVERIFY(watch.parts.startArrow->pictureShown());
        // The level field sits under its caption, as in the game.
        const QLabel* levelCaption = watch.findChild<QLabel*>("Label7");
        QVERIFY(levelCaption);
        QVERIFY(levelCaption->geometry().bottom() < watch.parts.levelField->geometry().top());
        watch.playTicks(1);
        QCOMPARE(watch.parts.levelField->text(), QString("1"));
        QCOMPARE(watch.parts.starsField->text(), QString::number(watch.run().state().StarsLeft));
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
        std::uint32_t now = 1000;
        host.game.recording().setClock([&now] { return now; });
        // Each pause lasts two seconds; the watcher looks at its middle.
        std::vector<std::uint32_t> pauseMiddles;
        const auto switchTo = [&](int set) {
            now += 96;
            host.game.recording().pictureSet(set);
            host.game.pauseGame();
            pauseMiddles.push_back(now + 1000);
            now += 2000;
            host.game.startOrResume();
        };
        const auto tick = [&] {
            now += 992;
            host.tick();
        };
        host.game.startOrResume();
        for (int i = 0; i < 3; ++i)
            tick();
        switchTo(AlternateGraphics);
        for (int i = 0; i < 3; ++i)
            tick();
        switchTo(StandardGraphics);
        tick();
        QVERIFY(!host.game.state.GameOver);

        ReplayWatchWindow watch(host.game.recording().records());
        watch.setPaused(true);
        watch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watch));
        const auto shownAfter = [&](std::uint64_t ticks, const auto& colours) {
            watch.playTicks(ticks);
            return cellsDrawnWrong(watch.boardView->picture(), host.afterTick[ticks - 1], colours);
        };
        QString wrong = shownAfter(3, CellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!watch.run().pictureSet().has_value());
        // The pause after the switch shows the title of the new set.
        watch.playUntil(pauseMiddles[0]);
        QVERIFY(watch.titleView->isVisible());
        QCOMPARE(watch.titleView->picture().pixel(450, 300), AlternateTitleColour);
        wrong = shownAfter(4, AlternateCellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(watch.run().pictureSet().value_or(-1), static_cast<int>(AlternateGraphics));
        wrong = shownAfter(6, AlternateCellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        watch.playUntil(pauseMiddles[1]);
        QCOMPARE(watch.titleView->picture().pixel(450, 300), TitleColour);
        wrong = shownAfter(7, CellColours);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The rules played on as if nothing had been switched.
        QVERIFY2(watch.run().divergence().empty(), watch.run().divergence().c_str());
        QVERIFY(watch.run().state().Board == host.game.state.Board);
        QCOMPARE(watch.run().state().random.state(), host.game.state.random.state());
    }
};

QTEST_MAIN(WatchReplayTest)
#include "WatchReplayTest.moc"
