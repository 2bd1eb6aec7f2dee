// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpDecoder.h"

#include "PlatformError.h"

#include <array>
#include <bit>
#include <cstring>

namespace plimtok::BmpDecoder {

namespace {

// Turns the bytes of a bitmap file into a 32-bit QImage, or throws through invalid(). decode reads
// the header, bounds the dimensions, checks that the pixel rows lie inside the buffer, and only
// then allocates the image and fills it row by row. The row loop does no bounds checks of its own,
// so the earlier checks must stay ahead of it. Run-length files leave this path after the size
// check.
constexpr std::size_t FileHeaderBytes = 14;
constexpr std::uint32_t CompressionRgb = 0;
constexpr std::uint32_t CompressionRle8 = 1;
constexpr std::uint32_t CompressionRle4 = 2;
constexpr std::uint32_t CompressionBitfields = 3;

[[noreturn]] void invalid() {
    throw PlatformError(InvalidBitmapMessage);
}

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before the shift: a top byte of 0x80 or more would not fit a
// signed int once moved up by 24.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// One colour channel packed in a 16 or 32-bit pixel, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m) {
        // An empty mask keeps bits at 0, which extract tests first. countr_zero would give 32
        // here, an invalid shift for a 32-bit value.
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        bits = std::popcount(mask);
    }
    // In a 5-bit channel 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255. A 10-bit 1023 drops
    // its low two bits and also gives 255.
    std::uint32_t extract(std::uint32_t pixel) const {
        if (bits == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8)
            return value >> (bits - 8);
        // Spread a narrow channel over 0..255 so full intensity stays full.
        return value * 255u / ((1u << bits) - 1u);
    }
};

struct Header {
    // 64 bits, so that negating a height of -2147483648 and multiplying the two sides cannot
    // overflow.
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows run top-down
    int bitsPerPixel = 0;
    std::uint32_t compression = CompressionRgb;
    std::uint32_t colorsUsed = 0;
    std::size_t paletteOffset = 0;
    std::size_t paletteEntryBytes = 4;
    std::array<std::uint32_t, 3> masks{};
};

Header readHeader(const std::uint8_t* data, std::size_t size) {
    // 26 bytes cover the file header and the smallest info header, so the size field and the
    // fields of the 12-byte form can be read.
    if (size < FileHeaderBytes + 12 || data[0] != 'B' || data[1] != 'M')
        invalid();
    const std::uint32_t infoBytes = u32(data + 14);
    const std::uint8_t* info = data + FileHeaderBytes;
    Header header;
    if (infoBytes == 12) {
        // The old OS/2 header: 16-bit sizes and 3-byte palette entries.
        header.width = u16(info + 4);
        header.height = static_cast<std::int16_t>(u16(info + 6));
        header.bitsPerPixel = u16(info + 10);
        header.paletteEntryBytes = 3;
    } else {
        // The subtraction cannot wrap, since size is at least 26 here. The minimum of 40 also
        // covers colorsUsed, which ends at info byte 36.
        if (infoBytes < 40 || infoBytes > size - FileHeaderBytes)
            invalid();
        header.width = static_cast<std::int32_t>(u32(info + 4));
        header.height = static_cast<std::int32_t>(u32(info + 8));
        header.bitsPerPixel = u16(info + 14);
        header.compression = u32(info + 16);
        header.colorsUsed = u32(info + 32);
    }
    header.paletteOffset = FileHeaderBytes + infoBytes;
    if (header.compression == CompressionBitfields) {
        // Masks follow a plain header, or sit inside the larger ones.
        const std::size_t maskOffset = FileHeaderBytes + 40;
        if (maskOffset + 12 > size)
            invalid();
        for (std::size_t i = 0; i < 3; ++i)
            header.masks[i] = u32(data + maskOffset + 4 * i);
        if (infoBytes == 40)
            header.paletteOffset += 12;
    }
    return header;
}

// Both limits apply: 16384 x 1024 is exactly MaxPixels and passes, 16384 x 1025 does not. Passing
// also means both sides fit an int, which decode's casts rely on.
void checkSize(const Header& header) {
    const std::int64_t rows = header.height < 0 ? -header.height : header.height;
    if (header.width <= 0 || rows == 0 || header.width > MaxSide || rows > MaxSide ||
        header.width * rows > MaxPixels)
        invalid();
}

// The conversion gives the caller the same pixel format as the hand-decoded path.
QImage decodeWithQt(const std::uint8_t* data, std::size_t size) {
    QImage image = QImage::fromData(data, static_cast<int>(size), "BMP");
    if (image.isNull())
        invalid();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Needs a depth of at most 8. The result has an entry for every index the depth can express, 16
// for 4 bits, so no pixel can index past it even when the file stores fewer colours.
std::vector<QRgb> readPalette(const Header& header, const std::uint8_t* data, std::size_t size) {
    const std::size_t maxColors = std::size_t{1} << header.bitsPerPixel;
    std::size_t colors = header.colorsUsed == 0 ? maxColors : header.colorsUsed;
    if (colors > maxColors)
        colors = maxColors;
    if (header.paletteOffset > size ||
        colors * header.paletteEntryBytes > size - header.paletteOffset)
        invalid();
    // Indexes past the palette show black.
    std::vector<QRgb> palette(maxColors, qRgb(0, 0, 0));
    for (std::size_t i = 0; i < colors; ++i) {
        const std::uint8_t* entry = data + header.paletteOffset + i * header.paletteEntryBytes;
        // Entries are stored blue, green, red; a fourth byte, when present, is skipped.
        palette[i] = qRgb(entry[2], entry[1], entry[0]);
    }
    return palette;
}

} // namespace

QImage decode(const std::uint8_t* data, std::size_t size) {
    const Header header = readHeader(data, size);
    checkSize(header);
    const int bpp = header.bitsPerPixel;

    // Compressed rows have no fixed length, so the stride check below could not apply to them.
    if (header.compression == CompressionRle8 || header.compression == CompressionRle4)
        return decodeWithQt(data, size);
    const bool plain = header.compression == CompressionRgb;
    const bool bitfields = header.compression == CompressionBitfields && (bpp == 16 || bpp == 32);
    if (!(plain && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) &&
        !bitfields)
        invalid();

    const int width = static_cast<int>(header.width);
    const bool topDown = header.height < 0;
    const int rows = static_cast<int>(topDown ? -header.height : header.height);
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
    // bytes, 9 of them used.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    const std::size_t pixelOffset = u32(data + 10);
    // The offset is tested first, so that size - pixelOffset cannot wrap.
    if (pixelOffset > size || stride * static_cast<std::size_t>(rows) > size - pixelOffset)
        invalid();

    std::vector<QRgb> palette;
    if (bpp <= 8)
        palette = readPalette(header, data, size);

    std::array<Channel, 3> channels;
    if (bpp == 16 || bpp == 32) {
        std::array<std::uint32_t, 3> masks = header.masks;
        // Without masks in the file, 16-bit pixels are read as 5-5-5 with the top bit ignored, and
        // 32-bit ones as 8-8-8 with the top byte ignored. The order is red, green, blue, as the
        // qRgb call below expects.
        if (!bitfields)
            masks = bpp == 16 ? std::array<std::uint32_t, 3>{0x7c00, 0x03e0, 0x001f}
                              : std::array<std::uint32_t, 3>{0xff0000, 0x00ff00, 0x0000ff};
        for (std::size_t i = 0; i < 3; ++i)
            channels[i] = Channel(masks[i]);
    }

    QImage image(width, rows, QImage::Format_RGB32);
    // QImage comes back null when its memory cannot be allocated.
    if (image.isNull())
        invalid();
    for (int y = 0; y < rows; ++y) {
        // In a bottom-up file the first stored row is the lowest, so with 600 rows y = 0 reads
        // stored row 599.
        const std::uint8_t* src =
            data + pixelOffset + stride * static_cast<std::size_t>(topDown ? y : rows - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        switch (bpp) {
        case 1:
        case 4:
        case 8: {
            const int perByte = 8 / bpp;
            const unsigned mask = (1u << bpp) - 1u;
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x =
                // 1 by 0, then x = 2 moves to the next byte.
                const int shift = 8 - bpp * (1 + x % perByte);
                dst[x] = palette[(src[x / perByte] >> shift) & mask];
            }
            break;
        }
        case 24:
            for (int x = 0; x < width; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
            break;
        case 16:
        case 32: {
            const int step = bpp / 8;
            for (int x = 0; x < width; ++x, src += step) {
                const std::uint32_t pixel = step == 2 ? u16(src) : u32(src);
                dst[x] = qRgb(static_cast<int>(channels[0].extract(pixel)),
                              static_cast<int>(channels[1].extract(pixel)),
                              static_cast<int>(channels[2].extract(pixel)));
            }
            break;
        }
        default: // refused with the header above
            invalid();
        }
    }
    return image;
}

} // namespace plimtok::BmpDecoder
