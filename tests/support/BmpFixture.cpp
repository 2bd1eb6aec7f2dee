// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpFixture.h"

#include <QFile>

#include <stdexcept>

namespace plimtok::test {

namespace {
// Builds Windows bitmaps in memory and writes bytes to disk. makeBmp appends a 14-byte file
// header, a 40-byte info header, the colour masks if the compression is 3, the palette and then
// the pixel rows, with numbers stored low byte first through put16 and put32. solidBmp fills a
// pixel list and hands it to makeBmp at the default 24 bits.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
} // namespace

std::vector<std::uint8_t> makeBmp(const BmpSpec& spec, const std::vector<std::uint32_t>& pixels) {
    const int bpp = spec.bitsPerPixel;
    // Each row is padded to a multiple of 4 bytes. Two pixels at 24 bits take 48 bits: (48 + 31) /
    // 32 = 2 words, so 8 bytes, of which the last 2 stay zero.
    const std::size_t stride = ((static_cast<std::size_t>(spec.width) * bpp + 31) / 32) * 4;
    const bool masks = spec.compression == 3;
    const std::size_t paletteBytes = spec.palette.size() * 4;
    // Counts 12 bytes for three masks, so spec.masks must hold exactly three when the compression
    // is 3, or the offset misses the pixels.
    const std::size_t pixelOffset = 14 + 40 + (masks ? 12 : 0) + paletteBytes;
    const std::size_t fileSize = pixelOffset + stride * static_cast<std::size_t>(spec.height);

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(fileSize));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(pixelOffset));
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(spec.width));
    // A negative height marks rows stored from the top down; the cast wraps it to two's
    // complement, so -2 is written as 0xFFFFFFFE.
    put32(out, static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bpp));
    put32(out, spec.compression);
    put32(out, 0);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, static_cast<std::uint32_t>(spec.palette.size()));
    put32(out, 0);
    if (masks)
        for (std::uint32_t mask : spec.masks)
            put32(out, mask);
    for (QRgb color : spec.palette) {
        // Palette entries are stored blue first, with a fourth byte of zero.
        out.push_back(static_cast<std::uint8_t>(qBlue(color)));
        out.push_back(static_cast<std::uint8_t>(qGreen(color)));
        out.push_back(static_cast<std::uint8_t>(qRed(color)));
        out.push_back(0);
    }
    const auto width = static_cast<std::size_t>(spec.width);
    // Must come before the loop, which indexes pixels without a check of its own.
    if (pixels.size() != width * static_cast<std::size_t>(spec.height))
        throw std::invalid_argument("one value a pixel");
    for (int i = 0; i < spec.height; ++i) {
        // Picks the picture row to store next: with height 2, a bottom-up file takes row 1 and
        // then row 0.
        const int y = spec.topDown ? i : spec.height - 1 - i;
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < spec.width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            const std::uint32_t v = pixels[static_cast<std::size_t>(y) * width + column];
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / bpp;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0; at 1 bit, x = 9 lands in byte 1 shifted by 6. A value must fit its
                // depth, or it spills into a neighbour's bits.
                const int shift = 8 - bpp * (1 + x % perByte);
                row[static_cast<std::size_t>(x / perByte)] |= static_cast<std::uint8_t>(v << shift);
                break;
            }
            case 16:
                row[2 * column] = static_cast<std::uint8_t>(v);
                row[2 * column + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            case 24:
                row[3 * column] = static_cast<std::uint8_t>(v);
                row[3 * column + 1] = static_cast<std::uint8_t>(v >> 8);
                row[3 * column + 2] = static_cast<std::uint8_t>(v >> 16);
                break;
            case 32:
                for (std::size_t b = 0; b < 4; ++b)
                    row[4 * column + b] = static_cast<std::uint8_t>(v >> (8 * b));
                break;
            default:
                throw std::invalid_argument("unsupported depth");
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> solidBmp(int width, int height, QRgb color) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    // Drops the alpha byte of the QRgb, leaving the 0xRRGGBB value a 24-bit pixel takes.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), color & 0xffffff);
    return makeBmp(spec, pixels);
}

void writeFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

} // namespace plimtok::test
