// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScaleThatFits.h"
#include "WindowLayout.h"

#include <QTest>

using namespace plimtok;

// The factor a scaled screen shows the window at: its own while the window
// fits, else the largest half that fits, never below 1.
class ScaleThatFitsTest : public QObject {
    Q_OBJECT

  private slots:
    void theLargestHalfAtWhichTheWindowFitsTheFreeArea_data() {
        QTest::addColumn<QRect>("available"); // in screen pixels
        QTest::addColumn<double>("screenFactor");
        QTest::addColumn<double>("shown"); // 0: the screen's own factor
        QTest::newRow("unscaled") << QRect(0, 0, 800, 600) << 1.0 << 0.0;
        QTest::newRow("2x on 2560 x 1600") << QRect(0, 0, 2560, 1600) << 2.0 << 0.0;
        QTest::newRow("2x on 1920 x 1080") << QRect(0, 0, 1920, 1080) << 2.0 << 1.5;
        // 1.5 needs 1058 rows below a top panel's 75 rows at the window's top.
        QTest::newRow("2x, a 32-row top panel") << QRect(0, 32, 1920, 1048) << 2.0 << 1.5;
        QTest::newRow("2x, a 60-row bottom panel") << QRect(0, 0, 1920, 1020) << 2.0 << 1.0;
        QTest::newRow("2x on 1366 x 768") << QRect(0, 0, 1366, 768) << 2.0 << 1.0;
        QTest::newRow("3x on 2560 x 1600") << QRect(0, 0, 2560, 1600) << 3.0 << 2.0;
        QTest::newRow("1.5x on 1280 x 800") << QRect(0, 0, 1280, 800) << 1.5 << 1.0;
        QTest::newRow("1.5x on 1920 x 1080") << QRect(0, 0, 1920, 1080) << 1.5 << 0.0;
        // Exactly the room it needs: (25, 50) and 990 x 655, doubled.
        QTest::newRow("2x, not a pixel to spare") << QRect(0, 0, 2030, 1410) << 2.0 << 0.0;
        QTest::newRow("2x, a pixel short") << QRect(0, 0, 2029, 1410) << 2.0 << 1.5;
    }
    void theLargestHalfAtWhichTheWindowFitsTheFreeArea() {
        QFETCH(QRect, available);
        QFETCH(double, screenFactor);
        QFETCH(double, shown);
        const std::optional<double> factor =
            scaleThatFits(MainWindowFrame, available, screenFactor);
        if (shown == 0.0) {
            QVERIFY2(!factor, qPrintable(QString("scaled by %1").arg(factor.value_or(0))));
        } else {
            QCOMPARE(factor.value_or(0.0), shown);
        }
    }

    // QT_SCALE_FACTOR multiplies the screen's own factor (from Xft.dpi).
    void theNextApplicationIsScaledByTheWantedFactor_data() {
        QTest::addColumn<QByteArray>("given"); // QT_SCALE_FACTOR before; empty: unset
        QTest::addColumn<double>("screenFactor");
        QTest::addColumn<double>("set");
        QTest::newRow("Xft.dpi 192") << QByteArray() << 2.0 << 0.75;
        QTest::newRow("QT_SCALE_FACTOR=2") << QByteArray("2") << 2.0 << 1.5;
        QTest::newRow("both") << QByteArray("2") << 4.0 << 0.75;
    }
    void theNextApplicationIsScaledByTheWantedFactor() {
        QFETCH(QByteArray, given);
        QFETCH(double, screenFactor);
        QFETCH(double, set);
        if (given.isEmpty())
            qunsetenv("QT_SCALE_FACTOR");
        else
            qputenv("QT_SCALE_FACTOR", given);
        scaleNextApplicationBy(1.5, screenFactor);
        QCOMPARE(qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(), set);
        qunsetenv("QT_SCALE_FACTOR");
    }
};

QTEST_GUILESS_MAIN(ScaleThatFitsTest)
#include "ScaleThatFitsTest.moc"
