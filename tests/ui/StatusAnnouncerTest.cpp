// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusAnnouncer.h"

#include <QTest>
#include <QWidget>

#include <chrono>

using namespace plimtok;
using namespace std::chrono_literals;

namespace {

// A game driven step by step: each step sets the time left (and maybe ends
// the game) at a moment, then the announcer runs as after an event.
struct Step {
    std::chrono::milliseconds at;
    int timeLeft;
    bool gameOver = false;
};

struct Announcing {
    QWidget speaker;
    GameState state;
    std::chrono::milliseconds now{0};
    StatusAnnouncer announcer{speaker, state, [this] { return now; }};

    // The sentences said, in order.
    QStringList run(std::initializer_list<Step> steps) {
        QStringList said;
        for (const Step& step : steps) {
            now = step.at;
            state.TimeLeft = step.timeLeft;
            state.GameOver = step.gameOver;
            const QString before = speaker.accessibleDescription();
            announcer.afterEvent();
            if (speaker.accessibleDescription() != before)
                said << speaker.accessibleDescription();
        }
        return said;
    }
};

} // namespace

// What a screen reader hears in play: the time as it runs low, no more than
// once every three seconds, and the score and level when a game ends.
class StatusAnnouncerTest : public QObject {
    Q_OBJECT

  private slots:
    void theTimeIsHeardAsItRunsLowAtMostEveryFewSeconds() {
        Announcing game;
        game.state.GameOver = true;
        game.state.TimeLeft = 61;
        const QStringList said = game.run({
            {0ms, 61},    // the game starts
            {1000ms, 12}, // plenty left: nothing
            {2000ms, 11},
            {3000ms, 10}, // low: heard
            {4000ms, 9},  // too soon after
            {5900ms, 8},  // still too soon
            {6000ms, 7},  // three seconds on: heard
            {6500ms, 7},  // no change: nothing
            {9000ms, 6},  // 3 s after the last: heard
        });
        QCOMPARE(said, QStringList(
                           {"Осталось времени: 10", "Осталось времени: 7", "Осталось времени: 6"}));
    }

    void theEndOfAGameTellsTheScoreAndLevelAtOnce() {
        Announcing game;
        game.state.GameOver = true;
        game.state.TimeLeft = 61;
        game.state.Score = -3;
        game.state.Level = 2;
        const QStringList said = game.run({
            {0ms, 61},
            {1000ms, 10},      // heard
            {1500ms, 9, true}, // the game ends: heard at once, within the pause
            {1600ms, 9, true}, // idle: nothing more
            {1700ms, 61},      // a new game
            {1800ms, 10},      // low again: heard, the last was another game's
        });
        QCOMPARE(said, QStringList({"Осталось времени: 10", "Счёт: -3. Сложность: 2.",
                                    "Осталось времени: 10"}));
    }
};

QTEST_MAIN(StatusAnnouncerTest)
#include "StatusAnnouncerTest.moc"
