// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace plimtok {

// Decodes Windows bitmaps: the uncompressed 1, 4, 8, 16, 24 and 32-bit forms
// the game's pictures come in, bottom-up or top-down, with any of the usual
// headers; run-length encoded files go through Qt's reader. The result is an
// opaque 32-bit image. Throws PlatformError "Bitmap image is not valid" for
// anything else, including a header that claims more pixels than the file
// holds, so a hostile header never makes the game allocate gigabytes.
namespace BmpDecoder {

inline constexpr const char* InvalidBitmapMessage = "Bitmap image is not valid";
// Far beyond the 900 x 600 title; a larger picture is refused.
inline constexpr int MaxSide = 16384;
inline constexpr std::int64_t MaxPixels = std::int64_t{4096} * 4096;

QImage decode(const std::uint8_t* data, std::size_t size);

} // namespace BmpDecoder

} // namespace plimtok
