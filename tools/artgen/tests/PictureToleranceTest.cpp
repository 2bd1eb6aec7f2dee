// SPDX-License-Identifier: GPL-3.0-or-later
// The icon comparison lets through the one-step rounding that differs between
// processors, and nothing else: not a step too many, not a flat pixel, not too
// many pixels, and not a one-pixel change of a shape in any shipped icon.

#include "PictureTolerance.h"

#include <QDirIterator>
#include <QTest>

using namespace artgen;

namespace {

constexpr int Side = 40; // 1,600 pixels: 0.5 % is 8

// Left half a vertical gradient (every row its own colour, so no pixel there
// is flat), right half one flat colour, its top rows half transparent.
QImage syntheticIcon() {
    QImage icon(Side, Side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            icon.setPixel(x, y,
                          x < Side / 2 ? qRgb(10, 20 + 5 * y, 60)
                          : y < 4      ? qPremultiply(qRgba(30, 30, 90, 128))
                                       : qRgb(30, 30, 90));
    return icon;
}

// Moves one channel (0 red .. 3 alpha) of a premultiplied pixel, keeping it valid.
void nudge(QImage& icon, QPoint at, int channel, int steps) {
    const QRgb colour = icon.pixel(at);
    int parts[4] = {qRed(colour), qGreen(colour), qBlue(colour), qAlpha(colour)};
    parts[channel] += steps;
    icon.setPixel(at, qRgba(parts[0], parts[1], parts[2], parts[3]));
}

// The pixel of the sharpest edge (largest step to its right neighbour),
// set to that neighbour's colour: the shape on the right grows by a pixel.
QImage withShapeGrownByOnePixel(QImage icon) {
    icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPoint edge;
    int sharpest = -1;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x + 1 < icon.width(); ++x) {
            const QRgb a = icon.pixel(x, y);
            const QRgb b = icon.pixel(x + 1, y);
            const int step = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            if (step > sharpest) {
                sharpest = step;
                edge = QPoint(x, y);
            }
        }
    icon.setPixel(edge, icon.pixel(edge + QPoint(1, 0)));
    return icon;
}

} // namespace

class PictureToleranceTest : public QObject {
    Q_OBJECT

  private slots:
    void onlyRoundingPasses_data();
    void onlyRoundingPasses();
    void anotherSizeFails();
    void aShippedIconPassesAndItsShapeChangedFails_data();
    void aShippedIconPassesAndItsShapeChangedFails();
};

void PictureToleranceTest::onlyRoundingPasses_data() {
    QTest::addColumn<QPoint>("first"); // pixels off run down from here
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("matches");

    QTest::newRow("the same") << QPoint(3, 10) << 0 << 0 << 0 << true;
    QTest::newRow("a step up in a gradient") << QPoint(3, 10) << 1 << 1 << 1 << true;
    QTest::newRow("a step down in a gradient") << QPoint(3, 10) << 1 << 2 << -1 << true;
    QTest::newRow("two steps in a gradient") << QPoint(3, 10) << 1 << 0 << 2 << true;
    QTest::newRow("three steps in a gradient") << QPoint(3, 10) << 1 << 0 << 3 << false;
    QTest::newRow("three steps down in a gradient") << QPoint(3, 10) << 1 << 1 << -3 << false;
    QTest::newRow("a step where opaque and flat") << QPoint(30, 20) << 1 << 1 << 1 << false;
    QTest::newRow("a step on a flat colour's edge") << QPoint(20, 20) << 1 << 1 << 1 << true;
    QTest::newRow("a step of alpha, half transparent") << QPoint(30, 1) << 1 << 3 << -1 << true;
    QTest::newRow("three steps of alpha, half transparent")
        << QPoint(30, 1) << 1 << 3 << -3 << false;
    QTest::newRow("0.5 % of the pixels a step off") << QPoint(3, 10) << 8 << 1 << 1 << true;
    QTest::newRow("more than 0.5 % a step off") << QPoint(3, 10) << 9 << 1 << 1 << false;
}

void PictureToleranceTest::onlyRoundingPasses() {
    QFETCH(QPoint, first);
    QFETCH(int, count);
    QFETCH(int, channel);
    QFETCH(int, steps);
    QFETCH(bool, matches);
    const QImage shipped = syntheticIcon();
    QImage drawn = shipped;
    for (int i = 0; i < count; ++i)
        nudge(drawn, first + QPoint(0, i), channel, steps);
    const QString difference = iconDifference(shipped, drawn);
    QVERIFY2(difference.isEmpty() == matches, qPrintable("difference: \"" + difference + "\""));
}

void PictureToleranceTest::anotherSizeFails() {
    const QImage shipped = syntheticIcon();
    QVERIFY(!iconDifference(shipped, shipped.copy(0, 0, Side, Side - 1)).isEmpty());
    QVERIFY(!iconDifference(shipped, QImage()).isEmpty());
}

void PictureToleranceTest::aShippedIconPassesAndItsShapeChangedFails_data() {
    QTest::addColumn<QString>("file");
    QDirIterator icons(PLIMTOK_RESOURCES_DIR, {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    while (icons.hasNext()) {
        const QString file = icons.next();
        QTest::newRow(qPrintable(file.mid(QStringLiteral(PLIMTOK_RESOURCES_DIR).size() + 1)))
            << file;
        ++found;
    }
    QVERIFY2(found > 0, "no icon found in " PLIMTOK_RESOURCES_DIR);
}

void PictureToleranceTest::aShippedIconPassesAndItsShapeChangedFails() {
    QFETCH(QString, file);
    const QImage shipped(file);
    QVERIFY(!shipped.isNull());
    QCOMPARE(iconDifference(shipped, shipped), QString());
    QVERIFY(!iconDifference(shipped, withShapeGrownByOnePixel(shipped)).isEmpty());
}

QTEST_APPLESS_MAIN(PictureToleranceTest)
#include "PictureToleranceTest.moc"
