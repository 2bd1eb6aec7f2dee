// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace plimtok {

// The two picture sets: 1 the standard one, 0 the black-and-white one whose
// file names carry "CB" before the extension.
enum GraphicsModeValue : int { AlternateGraphics = 0, StandardGraphics = 1 };

// The picture file of a cell code, or an empty name for a code that has no
// picture (the cell then keeps the picture drawn before it).
std::string CellPictureName(std::uint8_t cellCode, int graphicsMode);
std::string TitlePictureName(int graphicsMode);

inline constexpr const char* ExplosionPictureName = "boom.bmp";

} // namespace plimtok
