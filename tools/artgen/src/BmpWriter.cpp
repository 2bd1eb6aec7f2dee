// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace artgen {
namespace {

// Builds the complete bitmap in memory, headers first and then pixel rows, and writes it to disk
// in one go. putU16 and putU32 append numbers low byte first, whatever the machine's own byte
// order, so header fields must be appended in exact file order. The sizes in the headers are
// computed before any pixel is added and hold only if the row loop emits stride bytes per row.
constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int pixelsPerMetre = 2835; // 72 dpi

void putU16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(char(value & 0xff));
    out.push_back(char(value >> 8));
}

void putU32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xff));
}

} // namespace

void writeBmp24(const QImage& image, const QString& path) {
    // Gives four-byte pixels, which the QRgb cast in the row loop depends on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // Rounds the row up to a multiple of 4: a width of 30 gives 90 bytes, 93 before masking and 92
    // after, so two padding bytes.
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = std::uint32_t(stride) * std::uint32_t(height);
    const std::uint32_t pixelOffset = fileHeaderSize + infoHeaderSize;

    std::vector<char> out;
    out.reserve(pixelOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    putU32(out, pixelOffset + pixelBytes);
    putU32(out, 0); // two reserved words
    putU32(out, pixelOffset);

    putU32(out, infoHeaderSize);
    putU32(out, std::uint32_t(width));
    putU32(out, std::uint32_t(height)); // positive: rows run bottom-up
    putU16(out, 1);                     // planes
    putU16(out, 24);                    // bits per pixel
    putU32(out, 0);                     // BI_RGB
    putU32(out, pixelBytes);
    putU32(out, pixelsPerMetre);
    putU32(out, pixelsPerMetre);
    putU32(out, 0); // colours used
    putU32(out, 0); // important colours

    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out.push_back(char(qBlue(line[x])));
            out.push_back(char(qGreen(line[x])));
            out.push_back(char(qRed(line[x])));
        }
        for (int pad = width * 3; pad < stride; ++pad)
            out.push_back(0);
    }

    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing picture untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(out.data(), qint64(out.size())) != qint64(out.size()) || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace artgen
