// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargestPictureFile.h"

namespace plimtok {

namespace {
// Bounds the size of a picture file by adding the largest headers, a full palette and 4 bytes a
// pixel; the overload by kind picks the dimensions and hands them to the one by width and height.
constexpr std::size_t FileHeaderBytes = 14;
constexpr std::size_t LargestInfoHeaderBytes = 124;
// The colour masks follow the 40-byte header, or sit inside the larger ones.
constexpr std::size_t LargestHeadersBytes = FileHeaderBytes + LargestInfoHeaderBytes;
constexpr std::size_t LargestPaletteBytes = std::size_t{256} * 4;
constexpr std::size_t LargestPixelBytes = 4;

constexpr int BoardWidth = 900;
constexpr int BoardHeight = 600;
constexpr int WindowWidth = 990;
constexpr int WindowHeight = 655;
constexpr int ExplosionAboveWindow = 30;
} // namespace

std::size_t LargestPictureFileBytes(int width, int height) {
    // For 900 x 600 this is 138 + 1024 + 2160000 = 2161162 bytes. Rows of 4-byte pixels need no
    // padding.
    return LargestHeadersBytes + LargestPaletteBytes +
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * LargestPixelBytes;
}

std::size_t LargestPictureFileBytes(PictureKind kind) {
    switch (kind) {
    case PictureKind::Cell:
    case PictureKind::Title:
        return LargestPictureFileBytes(BoardWidth, BoardHeight);
    case PictureKind::Explosion:
        break;
    }
    // The height is 655 + 30 = 685, which gives 2713762 bytes.
    return LargestPictureFileBytes(WindowWidth, WindowHeight + ExplosionAboveWindow);
}

} // namespace plimtok
