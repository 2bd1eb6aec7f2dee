// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher's timeline: a seek anywhere lands on what playing forward to
// that moment shows; the games are marked where they start and end, and the
// save at the end; the pace follows the watcher's own clock at each speed,
// leaves out the time it was paused, and passes a still stretch in half a
// second when it skips waiting; the keys and the controls' names.

#include "BmpFixture.h"
#include "Game.h"
#include "NullHost.h"
#include "ReplayPlayback.h"
#include "ReplayWatchWindow.h"
#include "ScratchFolder.h"
#include "TimelineSlider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace plimtok;
using namespace plimtok::test;

namespace {

void writePictures() {
    for (const char* cell : {"nebo.bmp", "pl.bmp", "vr.bmp", "vis.bmp", "bon.bmp"})
        writeFile(cell, solidBmp(30, 30, qRgb(0, 0, 90)));
    writeFile("begin.bmp", solidBmp(900, 600, qRgb(70, 0, 70)));
    writeFile("boom.bmp", solidBmp(90, 90, qRgb(255, 128, 0)));
}

// A session as a player has it: games of the first level played with keys
// at random moments, every box open a while, a pause of 20 s in the first
// game, and a save at the end. Times are in the recording's steps of 8 ms.
class Session : public NullHost {
  public:
    Game game{*this};
    std::uint32_t now = 2000;
    std::vector<std::uint32_t> gameStarts;
    std::uint32_t pauseMs = 0;
    std::uint32_t resumeMs = 0;
    std::string records;

    Session() {
        game.recording().setClock([this] { return now; });
        std::mt19937 random(7);
        const int keys[] = {37, 38, 39, 40, 32};
        startGame();
        for (int i = 0; i < 200; ++i) {
            now += 992;
            game.BoardTick();
            if (random() % 3 == 0) {
                now += 8 * static_cast<std::uint32_t>(1 + random() % 100);
                game.KeyDown(keys[random() % 5]);
            }
            if (i == 10) {
                now += 200;
                pauseMs = now;
                game.pauseGame();
                now += 20'000;
                resumeMs = now;
                game.startOrResume();
            }
            if (game.state.GameOver) {
                now += 4000;
                startGame();
            }
        }
        now += 3000;
        game.saveResult();
        records = game.recording().records();
    }

    void startGame() {
        gameStarts.push_back(now);
        game.startOrResume();
    }
    void askPlayerName() override {
        now += 5000;
        game.state.PlayerName = "Ann";
    }
    void showMessage(const std::string&) override { now += 6000; }
    void saveRating() override {}
};

// The moments a seek is tried at: the start, inside boxes, pauses and
// games, and the end.
std::vector<double> momentsOf(const Session& session) {
    std::vector<double> moments{2000, static_cast<double>(session.pauseMs) + 5000,
                                static_cast<double>(session.resumeMs) + 1};
    for (std::uint32_t at = 2000; at < session.now; at += 7919)
        moments.push_back(at);
    moments.push_back(session.now);
    std::sort(moments.begin(), moments.end());
    return moments;
}

void compareScenes(const ReplayPlayback& sought, const ReplayPlayback& played, double at) {
    const QString where = QString("at %1 ms").arg(at);
    const GameState& rules = sought.run().state();
    const GameState& expected = played.run().state();
    QVERIFY2(rules.Board == expected.Board, qPrintable(where));
    QCOMPARE(rules.Score, expected.Score);
    QCOMPARE(rules.TimeLeft, expected.TimeLeft);
    QCOMPARE(rules.StarsLeft, expected.StarsLeft);
    QCOMPARE(rules.random.state(), expected.random.state());
    const WatchedScene& scene = sought.scene();
    const WatchedScene& expectedScene = played.scene();
    QVERIFY2(scene.board.Board == expectedScene.board.Board, qPrintable(where));
    QCOMPARE(scene.titleShown, expectedScene.titleShown);
    QCOMPARE(scene.framesRunning, expectedScene.framesRunning);
    QVERIFY2(scene.explosion == expectedScene.explosion, qPrintable(where));
    QCOMPARE(scene.caption(), expectedScene.caption());
}

// A clock that moves only when the test says.
struct ManualClock {
    qint64 ms = 0;
    ReplayWatchWindow::RealClock clock() {
        return [this] { return ms; };
    }
};

// Lets `realMs` of the watcher's clock pass in frames of FrameMs.
void passFrames(ReplayWatchWindow& watch, ManualClock& clock, qint64 realMs) {
    for (qint64 passed = 0; passed < realMs; passed += ReplayWatchWindow::FrameMs) {
        clock.ms += std::min<qint64>(ReplayWatchWindow::FrameMs, realMs - passed);
        watch.showNextFrame();
    }
}

} // namespace

class WatchTimelineTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { folder_ = std::make_unique<ScratchFolder>(); }
    void cleanup() { folder_.reset(); }

    // Forward in small steps, as the watcher plays, against one seek from
    // the end back to each moment and one from the start forward to it.
    void aSeekLandsWherePlayingForwardDoes() {
        const Session session;
        const std::vector<double> moments = momentsOf(session);
        ReplayPlayback played(session.records);
        for (const double at : moments) {
            // As the frames do it, 51 ms at a time.
            const auto steps = static_cast<int>((at - played.positionMs()) / 51);
            for (int step = 1; step <= steps; ++step)
                played.playUntil(played.positionMs() + 51);
            played.playUntil(at);
            ReplayPlayback back(session.records);
            back.seek(session.now);
            back.seek(at);
            compareScenes(back, played, at);
            if (QTest::currentTestFailed())
                return;
            ReplayPlayback forward(session.records);
            forward.seek(at);
            compareScenes(forward, played, at);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(played.finished());
        QVERIFY(played.run().save().has_value());
    }

    void theTimelineMarksEveryGameAndTheSave() {
        writePictures();
        const Session session;
        QVERIFY(session.gameStarts.size() >= 3);
        ManualClock clock;
        ReplayWatchWindow watch(session.records, {}, clock.clock());
        std::vector<std::uint32_t> starts;
        int ends = 0;
        int saves = 0;
        for (const TimelineMark& mark : watch.timeline->marks()) {
            starts.insert(starts.end(), mark.kind == TimelineMark::Kind::GameStart, mark.timeMs);
            ends += mark.kind == TimelineMark::Kind::GameEnd;
            saves += mark.kind == TimelineMark::Kind::Save;
        }
        // A game starts when its name is typed and its board dealt.
        QCOMPARE(starts.size(), session.gameStarts.size());
        QCOMPARE(starts.front(), session.gameStarts.front() + 5000);
        for (std::size_t game = 1; game < starts.size(); ++game)
            QCOMPARE(starts[game], session.gameStarts[game]);
        // Every game but the last one, still running at the save, ended.
        QCOMPARE(ends, static_cast<int>(starts.size()) - 1);
        QCOMPARE(saves, 1);
        QCOMPARE(watch.endMs(), static_cast<double>(session.now));
        QCOMPARE(watch.timeline->maximum(), static_cast<int>(session.now));

        // Next and previous game go from start to start.
        watch.nextGame();
        QCOMPARE(watch.positionMs(), static_cast<double>(starts[0]));
        watch.nextGame();
        QCOMPARE(watch.positionMs(), static_cast<double>(starts[1]));
        watch.seek(starts[2] + 10'000);
        watch.previousGame();
        QCOMPARE(watch.positionMs(), static_cast<double>(starts[2]));
        watch.previousGame();
        QCOMPARE(watch.positionMs(), static_cast<double>(starts[1]));
    }

    void thePaceFollowsTheWatchersClock_data() {
        QTest::addColumn<int>("speed");
        QTest::newRow("×1") << 1;
        QTest::newRow("×4") << 4;
        QTest::newRow("×16") << 16;
    }
    void thePaceFollowsTheWatchersClock() {
        QFETCH(int, speed);
        writePictures();
        const Session session;
        ManualClock clock;
        ReplayWatchWindow watch(session.records, {}, clock.clock());
        watch.setSpeed(speed);
        // Inside the first game, before its pause: the board moves.
        const double from = session.gameStarts.front() + 6000;
        watch.seek(from);
        QVERIFY(!watch.playback().scene().still());
        passFrames(watch, clock, 510);
        QCOMPARE(watch.positionMs(), from + 510.0 * speed);

        // Paused, the clock runs and the replay does not; going on, the
        // paused time is not played.
        watch.setPaused(true);
        passFrames(watch, clock, 5000);
        QCOMPARE(watch.positionMs(), from + 510.0 * speed);
        watch.setPaused(false);
        passFrames(watch, clock, 51);
        QCOMPARE(watch.positionMs(), from + 561.0 * speed);
    }

    // The game's 20-second pause, the title shown: with "skip waiting" (the
    // default) it passes in half a second of the watcher's clock, not at
    // once; without, at the chosen speed.
    void aStillStretchPassesInHalfASecond() {
        writePictures();
        const Session session;
        ManualClock clock;
        ReplayWatchWindow watch(session.records, {}, clock.clock());
        QVERIFY(watch.skipWaiting->isChecked());
        watch.seek(session.pauseMs + 8);
        QVERIFY(watch.playback().scene().still());
        passFrames(watch, clock, 255);
        QVERIFY2(watch.positionMs() < session.resumeMs, "the stretch passed at once");
        QVERIFY(watch.positionMs() > session.pauseMs + 4000);
        passFrames(watch, clock, 255);
        QVERIFY2(
            watch.positionMs() >= session.resumeMs,
            qPrintable(QString("at %1 ms of %2").arg(watch.positionMs()).arg(session.resumeMs)));
        // Once the board moves again, the speed is the chosen one.
        const double moving = watch.positionMs();
        passFrames(watch, clock, 102);
        QVERIFY(!watch.playback().scene().still());
        QVERIFY(watch.positionMs() <= moving + 102 + 1);

        watch.setSkipWaiting(false);
        watch.seek(session.pauseMs + 8);
        passFrames(watch, clock, 510);
        QCOMPARE(watch.positionMs(), session.pauseMs + 8 + 510.0);
    }

    void theKeysPauseSeekAndChooseTheSpeed() {
        writePictures();
        const Session session;
        ManualClock clock;
        ReplayWatchWindow watch(session.records, {}, clock.clock());
        watch.show();
        watch.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&watch));
        // The keys work wherever the focus is, a button included.
        watch.findChild<QPushButton*>("Speed16")->setFocus();
        const double from = session.gameStarts[1] + 20'000;
        watch.seek(from);
        QTest::keyClick(&watch, Qt::Key_Space);
        QVERIFY(watch.paused());
        QTest::keyClick(&watch, Qt::Key_Space);
        QVERIFY(!watch.paused());
        QTest::keyClick(&watch, Qt::Key_Right);
        QCOMPARE(watch.positionMs(), from + 5000);
        QTest::keyClick(&watch, Qt::Key_Left);
        QTest::keyClick(&watch, Qt::Key_Left);
        QCOMPARE(watch.positionMs(), from - 5000);
        QTest::keyClick(&watch, Qt::Key_PageUp);
        QCOMPARE(watch.positionMs(), static_cast<double>(session.gameStarts[1]));
        QTest::keyClick(&watch, Qt::Key_PageDown);
        QCOMPARE(watch.positionMs(), static_cast<double>(session.gameStarts[2]));
        for (const auto& [key, speed] :
             {std::pair{Qt::Key_4, 4}, {Qt::Key_6, 16}, {Qt::Key_1, 1}}) {
            QTest::keyClick(&watch, key);
            QCOMPARE(watch.speed(), speed);
        }
        // Every control can take the focus and has a name to speak.
        for (const QPushButton* button : watch.findChildren<QPushButton*>()) {
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
        }
        QVERIFY(!watch.timeline->accessibleName().isEmpty());
    }

    // A click on the timeline seeks there at once, a drag of its handle
    // follows the pointer.
    void aClickOrADragOnTheTimelineSeeks() {
        writePictures();
        const Session session;
        ManualClock clock;
        ReplayWatchWindow watch(session.records, {}, clock.clock());
        watch.setPaused(true);
        watch.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watch));
        TimelineSlider& timeline = *watch.timeline;
        // One pixel of the slider is this much recorded time, and the
        // handle's width takes some of it.
        const double msPerPixel = watch.endMs() / (timeline.width() - 40);
        const QPoint middle(timeline.width() / 2, timeline.height() / 2);
        QTest::mouseClick(&timeline, Qt::LeftButton, {}, middle);
        QVERIFY2(std::abs(watch.positionMs() - watch.endMs() / 2) < 2 * msPerPixel,
                 qPrintable(QString("at %1 of %2 ms").arg(watch.positionMs()).arg(watch.endMs())));
        const double clicked = watch.positionMs();

        QTest::mousePress(&timeline, Qt::LeftButton, {}, middle);
        const QPoint later(timeline.width() * 3 / 4, middle.y());
        QMouseEvent move(QEvent::MouseMove, later, timeline.mapToGlobal(later), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&timeline, &move);
        QTest::mouseRelease(&timeline, Qt::LeftButton, {}, later);
        QVERIFY2(watch.positionMs() > clicked + watch.endMs() / 8,
                 qPrintable(
                     QString("at %1 after the drag from %2").arg(watch.positionMs()).arg(clicked)));
        QCOMPARE(timeline.value(), static_cast<int>(watch.positionMs()));
    }

    void theTimeShowsTheWatchedAndTheWholeRecording() {
        writePictures();
        const Session session;
        ManualClock clock;
        ReplayWatchWindow watch(session.records, {}, clock.clock());
        watch.seek(72'500);
        const int total = static_cast<int>(session.now / 1000);
        QCOMPARE(watch.timeLabel->text(),
                 QString("1:12 / %1:%2").arg(total / 60).arg(total % 60, 2, 10, QChar('0')));
    }

  private:
    std::unique_ptr<ScratchFolder> folder_;
};

QTEST_MAIN(WatchTimelineTest)
#include "WatchTimelineTest.moc"
