// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellBitmap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace plimtok::bench {

namespace {
// Decodes a small picture file into a 32-bit tile and copies tiles into a larger surface. The
// caller owns every buffer, so nothing here allocates. Header numbers are put together byte by
// byte, lowest first, which works at any alignment.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
} // namespace

bool readCellBitmap(const char* name, std::array<std::uint8_t, 4096>& file, CellTile& tile) {
    constexpr std::size_t RowBytes = CellPixels * 3 + 2; // padded to 4 bytes
    const int fd = ::open(name, O_RDONLY);
    if (fd < 0)
        return false;
    const ssize_t size = ::read(fd, file.data(), file.size());
    ::close(fd);

    const std::uint8_t* bmp = file.data();
    // The size test comes first: it turns away a failed read's -1 and keeps the header reads
    // within bytes that arrived. A top-down file's negative height fails as a huge unsigned
    // number.
    if (size < 54 || bmp[0] != 'B' || bmp[1] != 'M' || le32(bmp + 18) != CellPixels ||
        le32(bmp + 22) != CellPixels || bmp[28] != 24)
        return false;
    const std::uint32_t pixels = le32(bmp + 10);
    if (pixels + RowBytes * CellPixels > static_cast<std::size_t>(size))
        return false;
    for (std::ptrdiff_t y = 0; y < CellPixels; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* src =
            bmp + pixels + RowBytes * static_cast<std::size_t>(CellPixels - 1 - y);
        std::uint32_t* dst = tile.data() + y * CellPixels;
        for (int x = 0; x < CellPixels; ++x, src += 3)
            dst[x] =
                0xff000000u | std::uint32_t{src[2]} << 16 | std::uint32_t{src[1]} << 8 | src[0];
    }
    return true;
}

// With 30 columns, cell 31 has left 30 and top 30, so its first pixel goes to 30 * 900 + 30 =
// 27030.
void copyTile(const CellTile& tile, int cell, int cols, std::uint32_t* surface) {
    const std::ptrdiff_t surfaceWidth = std::ptrdiff_t{cols} * CellPixels;
    const std::ptrdiff_t left = std::ptrdiff_t{cell % cols} * CellPixels;
    const std::ptrdiff_t top = std::ptrdiff_t{cell / cols} * CellPixels;
    for (std::ptrdiff_t y = 0; y < CellPixels; ++y)
        std::memcpy(surface + (top + y) * surfaceWidth + left, tile.data() + y * CellPixels,
                    CellPixels * sizeof(std::uint32_t));
}

} // namespace plimtok::bench
