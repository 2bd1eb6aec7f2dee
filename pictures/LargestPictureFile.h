// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace plimtok {

// What a picture file is for. Each kind has a largest picture that can show:
// the title is clipped to the board area, a cell picture larger than its
// cell spills over its neighbours but never past the board area, and the
// explosion is drawn over the window from at most 30 pixels above it
// (ScreenGeometry.h has the sizes).
enum class PictureKind { Cell, Title, Explosion };

// The largest file a valid picture of `width` x `height` pixels can be in
// any form the decoder reads: the largest info header (124 bytes), a full
// 256-colour palette and 32 bits a pixel, the widest pixel format (run-length
// encoding never takes more than 2 bytes a pixel and its line ends).
std::size_t largestPictureFileBytes(int width, int height);

// The same for the largest picture of `kind` that can show. A larger file
// cannot be one, and is refused before a byte of it is read.
std::size_t largestPictureFileBytes(PictureKind kind);

} // namespace plimtok
