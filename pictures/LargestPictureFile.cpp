// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargestPictureFile.h"

#include "ScreenGeometry.h"

namespace plimtok {

namespace {
constexpr std::size_t FileHeaderBytes = 14;
constexpr std::size_t LargestInfoHeaderBytes = 124;
// The colour masks follow the 40-byte header, or sit inside the larger ones.
constexpr std::size_t LargestHeadersBytes = FileHeaderBytes + LargestInfoHeaderBytes;
constexpr std::size_t LargestPaletteBytes = std::size_t{256} * 4;
constexpr std::size_t LargestPixelBytes = 4;

constexpr int ExplosionAboveWindow = 30;
} // namespace

std::size_t largestPictureFileBytes(int width, int height) {
    return LargestHeadersBytes + LargestPaletteBytes +
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * LargestPixelBytes;
}

std::size_t largestPictureFileBytes(PictureKind kind) {
    switch (kind) {
    case PictureKind::Cell:
    case PictureKind::Title:
        return largestPictureFileBytes(BoardWidth, BoardHeight);
    case PictureKind::Explosion:
        break;
    }
    return largestPictureFileBytes(WindowWidth, WindowHeight + ExplosionAboveWindow);
}

} // namespace plimtok
