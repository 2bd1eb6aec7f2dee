// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace plimtok {

// What a picture file is for. Each kind has a largest picture that can show:
// the title is clipped to the 900 x 600 board area, a cell picture larger
// than its cell spills over its neighbours but never past the board area,
// and the explosion is drawn over the window, 990 x 655, from at most 30
// pixels above it.
enum class PictureKind { Cell, Title, Explosion };

// The largest file a valid picture of `width` x `height` pixels can be in
// any form the decoder reads: the largest info header (124 bytes), a full
// 256-colour palette and 32 bits a pixel, the widest pixel format (run-length
// encoding never takes more than 2 bytes a pixel and its line ends).
std::size_t LargestPictureFileBytes(int width, int height);

// The same for the largest picture of `kind` that can show. A larger file
// cannot be one, and is refused before a byte of it is read.
std::size_t LargestPictureFileBytes(PictureKind kind);

} // namespace plimtok
