// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace plimtok;

// The timers keep their rhythm unless the game really changes it. A count
// that was left alone has run for at least as long as the test has waited
// since starting it; a restarted one has run only since the call that
// restarted it. A few milliseconds of waiting tell the two apart.
class GameTimerTest : public QObject {
    Q_OBJECT

    static constexpr std::uint32_t Interval = 60'000;
    static constexpr int Waited = 20;

    // Starts `timer` and returns once at least `Waited` ms of its count ran.
    static void startAndLetRun(GameTimer& timer) {
        timer.setEnabled(true);
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < Waited)
            QTest::qWait(1);
    }

  private slots:
    void enablingARunningTimerLeavesItsCountAlone() {
        GameTimer timer(Interval);
        startAndLetRun(timer);
        timer.setEnabled(true);
        QVERIFY(timer.isEnabled());
        // A restarted count would have all but a moment of the interval left.
        QVERIFY2(timer.remainingTime() <= int(Interval) - Waited + 1,
                 qPrintable(QString::number(timer.remainingTime())));
    }

    void settingTheSameIntervalDoesNotRestartTheCount() {
        GameTimer timer(Interval);
        startAndLetRun(timer);
        timer.setInterval(Interval);
        QVERIFY2(timer.remainingTime() <= int(Interval) - Waited + 1,
                 qPrintable(QString::number(timer.remainingTime())));
    }

    void aNewIntervalRestartsTheCount() {
        GameTimer timer(Interval);
        timer.setEnabled(true);
        timer.setInterval(2 * Interval);
        QCOMPARE(timer.interval(), 2 * Interval);
        // The old count could not have more than one interval left.
        QVERIFY2(timer.remainingTime() > int(Interval),
                 qPrintable(QString::number(timer.remainingTime())));
    }

    void aDisabledTimerStaysSilent() {
        GameTimer timer(10);
        QSignalSpy fired(&timer, &GameTimer::timeout);
        timer.setEnabled(true);
        QVERIFY(fired.wait(1000));
        timer.setEnabled(false);
        QVERIFY(!timer.isEnabled());
        const auto count = fired.count();
        QTest::qWait(60);
        QCOMPARE(fired.count(), count);
    }
};

QTEST_MAIN(GameTimerTest)
#include "GameTimerTest.moc"
