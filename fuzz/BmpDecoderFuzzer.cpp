// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a picture file in the game folder. The decoder must never
// crash, hang or allocate without bound; it must refuse with exactly the
// platform's message; and a picture it accepts must be an opaque 32-bit image
// of the size its header gives, within the decoder's limits.

#include "BmpDecoder.h"
#include "PlatformError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

std::int32_t i32At(const std::uint8_t* p) {
    return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                     (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}
int i16At(const std::uint8_t* p) {
    return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

// Width and rows as the header states them: the old 12-byte header has
// 16-bit sizes, every later one 32-bit.
bool headerSize(const std::uint8_t* data, std::size_t size, std::int64_t& width,
                std::int64_t& rows) {
    if (size < 26)
        return false;
    if (i32At(data + 14) == 12) {
        width = static_cast<std::uint16_t>(i16At(data + 18));
        rows = i16At(data + 20);
    } else {
        width = i32At(data + 18);
        rows = i32At(data + 22);
    }
    if (rows < 0)
        rows = -rows;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace plimtok;
    QImage image;
    try {
        image = BmpDecoder::decode(data, size);
    } catch (const PlatformError& error) {
        if (std::strcmp(error.what(), BmpDecoder::InvalidBitmapMessage) != 0)
            __builtin_trap();
        return 0;
    }

    if (image.isNull() || image.format() != QImage::Format_RGB32)
        __builtin_trap();
    if (image.width() > BmpDecoder::MaxSide || image.height() > BmpDecoder::MaxSide ||
        std::int64_t{image.width()} * image.height() > BmpDecoder::MaxPixels)
        __builtin_trap();
    std::int64_t width = 0;
    std::int64_t rows = 0;
    if (!headerSize(data, size, width, rows) || image.width() != width || image.height() != rows)
        __builtin_trap();
    // Opaque: every pixel must be readable and fully covering.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                __builtin_trap();
    }
    return 0;
}
