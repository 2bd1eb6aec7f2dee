#include "GameTimer.h"

#include <QSignalSpy>
#include <QTest>

using namespace plimtok;

// The timers keep their rhythm unless the game really changes it.
class GameTimerTest : public QObject {
    Q_OBJECT

  private slots:
    void enablingARunningTimerLeavesItsCountAlone()
    {
        GameTimer timer(600);
        timer.setEnabled(true);
        QTest::qWait(350);
        timer.setEnabled(true);
        QVERIFY(timer.isEnabled());
        // A restarted count would have about 600 ms left.
        QVERIFY2(timer.remainingTime() < 400, qPrintable(QString::number(timer.remainingTime())));
    }

    void settingTheSameIntervalDoesNotRestartTheCount()
    {
        GameTimer timer(600);
        timer.setEnabled(true);
        QTest::qWait(350);
        timer.setInterval(600);
        QVERIFY2(timer.remainingTime() < 400, qPrintable(QString::number(timer.remainingTime())));
    }

    void aNewIntervalRestartsTheCount()
    {
        GameTimer timer(600);
        timer.setEnabled(true);
        QTest::qWait(350);
        timer.setInterval(900);
        QCOMPARE(timer.interval(), 900u);
        QVERIFY2(timer.remainingTime() > 600, qPrintable(QString::number(timer.remainingTime())));
    }

    void aDisabledTimerStaysSilent()
    {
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
