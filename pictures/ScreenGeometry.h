// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok {

// The sizes the game's pictures are shown at, in pixels, each written once.

// The board: 20 rows of 30 square cells, its top-left corner 80 pixels right
// of the client area's top-left corner (the status column takes the rest).
inline constexpr int CellPixels = 30;
inline constexpr int BoardLeft = 80;
inline constexpr int BoardTop = 0;
inline constexpr int BoardWidth = 30 * CellPixels;  // 900
inline constexpr int BoardHeight = 20 * CellPixels; // 600

// The main window's outer frame, title bar and borders included.
inline constexpr int WindowWidth = 990;
inline constexpr int WindowHeight = 655;

} // namespace plimtok
