// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpDecoder.h"
#include "BmpFixture.h"
#include "PlatformError.h"

#include <QBuffer>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

using Bytes = std::vector<std::uint8_t>;
// Runs BmpDecoder on BMP files built in memory, good and broken. Each _data function fills a table
// with one column of file bytes, and the test of the same name runs once for each row, fetching
// them with QFETCH; declaring Bytes as a metatype lets a column carry it. Good files must give
// exact pixels, and broken ones must raise PlatformError with one fixed message.
Q_DECLARE_METATYPE(Bytes)

class BmpDecoderTest : public QObject {
    Q_OBJECT

  private:
    static QImage decode(const Bytes& bytes) {
        return BmpDecoder::decode(bytes.data(), bytes.size());
    }

  private slots:
    // Each form is a 3 x 2 picture: top row red, green, blue; bottom row
    // white, black, grey.
    void everyUncompressedFormDecodesToTheSamePixels_data() {
        QTest::addColumn<Bytes>("bytes");
        const std::vector<QRgb> palette{qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                                        qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(128, 128, 128)};
        // Pixel n takes colour n, counted from the top left, so index 3 is the white pixel at (0,
        // 1).
        const std::vector<std::uint32_t> indexes{0, 1, 2, 3, 4, 5};
        for (int bpp : {4, 8}) {
            BmpSpec spec{3, 2, bpp, false, 0, palette, {}};
            QTest::addRow("%d-bit palette", bpp) << makeBmp(spec, indexes);
        }
        BmpSpec rgb{3, 2, 24, false, 0, {}, {}};
        const std::vector<std::uint32_t> colors{0xff0000, 0x00ff00, 0x0000ff,
                                                0xffffff, 0x000000, 0x808080};
        QTest::newRow("24-bit bottom-up") << makeBmp(rgb, colors);
        // The colours are handed over in the same order as before and the same pixels are
        // expected, so only the order of rows in the file may change.
        rgb.topDown = true;
        QTest::newRow("24-bit top-down") << makeBmp(rgb, colors);
        BmpSpec argb{3, 2, 32, false, 0, {}, {}};
        QTest::newRow("32-bit") << makeBmp(argb, colors);
        BmpSpec fields{3, 2, 32, false, 3, {}, {0x0000ff00, 0x00ff0000, 0xff000000}};
        std::vector<std::uint32_t> shifted;
        shifted.reserve(colors.size());
        // Moves each channel to the place its mask names: red 0xff0000 becomes 0x0000ff00, green
        // 0x00ff00 becomes 0x00ff0000 and blue 0x0000ff becomes 0xff000000. A decoder that ignored
        // the masks would get the colours wrong.
        for (std::uint32_t c : colors)
            shifted.push_back(((c >> 16) & 0xff) << 8 | ((c >> 8) & 0xff) << 16 | (c & 0xff) << 24);
        QTest::newRow("32-bit bitfields") << makeBmp(fields, shifted);
    }
    void everyUncompressedFormDecodesToTheSamePixels() {
        QFETCH(Bytes, bytes);
        const QImage image = decode(bytes);
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(2, 0), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(0, 1), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(2, 1), qRgb(128, 128, 128));
    }

    void oneBitAndSixteenBitPicturesDecode() {
        // Nine pixels at one bit each run into a second byte, so pixel 8 checks the step from one
        // byte to the next.
        BmpSpec mono{9, 1, 1, false, 0, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, {}};
        const QImage bits = decode(makeBmp(mono, {1, 0, 0, 0, 0, 0, 0, 0, 1}));
        QCOMPARE(bits.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(bits.pixel(1, 0), qRgb(0, 0, 0));
        QCOMPARE(bits.pixel(8, 0), qRgb(255, 255, 255));

        BmpSpec rgb555{2, 1, 16, false, 0, {}, {}};
        // Five bits a channel: 0x7c00 is red 31, and 0x03ff is green 31 with blue 31. Full
        // channels must come out as 255, where a plain shift by three would give 248.
        const QImage packed = decode(makeBmp(rgb555, {0x7c00, 0x03ff}));
        QCOMPARE(packed.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(packed.pixel(1, 0), qRgb(0, 255, 255));
    }

    void whatQtsOwnWriterProducesDecodes() {
        // At 24 bits a pixel a row of 31 takes 93 bytes and is padded to 96, so a wrong row length
        // would misplace the marked last pixel.
        QImage source(31, 7, QImage::Format_RGB32);
        source.fill(qRgb(10, 200, 30));
        source.setPixel(30, 6, qRgb(1, 2, 3));
        QByteArray saved;
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(source.save(&buffer, "BMP"));
        const QImage image =
            BmpDecoder::decode(reinterpret_cast<const std::uint8_t*>(saved.constData()),
                               static_cast<std::size_t>(saved.size()));
        QCOMPARE(image.pixel(0, 0), qRgb(10, 200, 30));
        QCOMPARE(image.pixel(30, 6), qRgb(1, 2, 3));
    }

    void brokenFilesAreInvalidBitmaps_data() {
        QTest::addColumn<Bytes>("bytes");
        const Bytes good = solidBmp(30, 30, qRgb(1, 2, 3));
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("text") << Bytes{'h', 'e', 'l', 'l', 'o'};
        // The file and info headers take 14 + 40 = 54 bytes, so 20 bytes end inside the second
        // one.
        QTest::newRow("header cut short") << Bytes(good.begin(), good.begin() + 20);
        QTest::newRow("pixels cut short") << Bytes(good.begin(), good.end() - 1);
        Bytes huge = good;
        // 100,000 x 100,000 pixels claimed by a 3 KB file.
        for (std::size_t offset : {18, 22}) {
            // Little-endian 0x000186a0 is 100,000. Width is at offset 18 and height at 22; their
            // fourth byte is already 0 because 30 is small.
            huge[offset] = 0xa0;
            huge[offset + 1] = 0x86;
            huge[offset + 2] = 0x01;
        }
        QTest::newRow("100000 x 100000 header") << huge;
        Bytes zeroWidth = good;
        // 30 fits in the low byte, so clearing two bytes makes the width 0.
        zeroWidth[18] = zeroWidth[19] = 0;
        QTest::newRow("zero width") << zeroWidth;
        Bytes oddDepth = good;
        oddDepth[28] = 7;
        QTest::newRow("7 bits a pixel") << oddDepth;
        Bytes badOffset = good;
        // The pixel offset becomes at least 0x00ffffff, over 16 million, far beyond the end of
        // this small file.
        badOffset[10] = badOffset[11] = badOffset[12] = 0xff;
        QTest::newRow("pixels past the end") << badOffset;
        // Five colours named, four stored, and the file ends there: the
        // pixels (read from inside the palette) are all in the file, the
        // fifth colour is not.
        const BmpSpec indexed{
            2, 2, 8, false, 0, {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12)}, {}};
        Bytes paletteShort = makeBmp(indexed, {0, 1, 2, 3});
        // Cuts the file to 70 bytes: both headers and four palette entries of 4 bytes.
        paletteShort.resize(14 + 40 + 4 * 4);
        // Two rows of 2 pixels, each padded to 4 bytes, now lie at bytes 54 to 61, so the pixel
        // data itself passes a bounds check.
        paletteShort[10] = 14 + 40;
        // Five colours would need 54 + 20 = 74 bytes, 4 more than the file has.
        paletteShort[46] = 5;
        QTest::newRow("palette one entry past the end") << paletteShort;
    }
    void brokenFilesAreInvalidBitmaps() {
        QFETCH(Bytes, bytes);
        try {
            decode(bytes);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below, so it does not pass for a proper refusal.
            QFAIL("a broken file decoded");
        } catch (const PlatformError& error) {
            QCOMPARE(QString(error.what()), QString("Bitmap image is not valid"));
        }
    }
};

QTEST_MAIN(BmpDecoderTest)
#include "BmpDecoderTest.moc"
