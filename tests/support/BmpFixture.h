// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace plimtok::test {

// Small Windows bitmaps written byte by byte, for tests of the reader.
struct BmpSpec {
    int width = 2;
    int height = 2;
    int bitsPerPixel = 24;
    bool topDown = false;
    std::uint32_t compression = 0;
    std::vector<QRgb> palette;        // for 1, 4 and 8 bits
    std::vector<std::uint32_t> masks; // BI_BITFIELDS red, green, blue
};

// `pixels` gives each pixel's value as stored: a palette index for 1 to 8
// bits, a packed value for 16 and 32 bits, 0xRRGGBB for 24 bits. Row 0 is
// the top row of the picture.
std::vector<std::uint8_t> makeBmp(const BmpSpec& spec, const std::vector<std::uint32_t>& pixels);

// A 24-bit picture filled with one colour.
std::vector<std::uint8_t> solidBmp(int width, int height, QRgb color);

void writeFile(const QString& path, const std::vector<std::uint8_t>& bytes);

} // namespace plimtok::test
