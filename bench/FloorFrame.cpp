// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloorFrame.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace plimtok::bench {

namespace {
// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never reaches a
// sign bit. Bytes 1e 00 00 00 give 30.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
} // namespace

// Stops at the first bad cell, leaving the cells before it already drawn in the surface.
bool FloorFrame::draw() {
    constexpr int SurfaceWidth = Cols * CellPixels;
    constexpr std::size_t RowBytes = CellPixels * 3 + 2; // padded to 4 bytes
    for (int cell = 0; cell < Cols * Rows; ++cell) {
        const int fd = ::open(cellFiles_[static_cast<std::size_t>(cell)], O_RDONLY);
        if (fd < 0)
            return false;
        // One read takes the whole picture: 54 header bytes and 30 rows of 92 make 2814, within
        // the 4096-byte buffer.
        const ssize_t size = ::read(fd, file_.data(), file_.size());
        ::close(fd);

        const std::uint8_t* bmp = file_.data();
        // Size is tested first, so a failed or short read never gets its header examined. A
        // negative height, which marks a top-down bitmap, reads as a huge unsigned number and is
        // refused.
        if (size < 54 || bmp[0] != 'B' || bmp[1] != 'M' || le32(bmp + 18) != CellPixels ||
            le32(bmp + 22) != CellPixels || bmp[28] != 24)
            return false;
        const std::uint32_t pixels = le32(bmp + 10);
        // The pixel offset comes from the file, so the last row's end is checked against the bytes
        // really read.
        if (pixels + RowBytes * CellPixels > static_cast<std::size_t>(size))
            return false;
        for (std::ptrdiff_t y = 0; y < CellPixels; ++y) {
            // Rows are stored bottom-up.
            const std::uint8_t* src =
                bmp + pixels + RowBytes * static_cast<std::size_t>(CellPixels - 1 - y);
            std::uint32_t* dst = tile_.data() + y * CellPixels;
            // Pixels are stored blue, green, red: 10 20 30 in hex becomes 0xff302010, fully
            // opaque.
            for (int x = 0; x < CellPixels; ++x, src += 3)
                dst[x] =
                    0xff000000u | std::uint32_t{src[2]} << 16 | std::uint32_t{src[1]} << 8 | src[0];
        }

        // Cell 31 is column 1 of row 1, so its tile starts at x 30, y 30.
        const int left = (cell % Cols) * CellPixels;
        const int top = (cell / Cols) * CellPixels;
        for (std::ptrdiff_t y = 0; y < CellPixels; ++y)
            std::memcpy(surface_.data() + (top + y) * SurfaceWidth + left,
                        tile_.data() + y * CellPixels, CellPixels * sizeof(std::uint32_t));
    }
    return true;
}

} // namespace plimtok::bench
