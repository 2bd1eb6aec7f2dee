// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace plimtok {

// On a scaled X11 screen a frame's extents are whole screen pixels, often an
// odd number of them (openbox's 1-pixel border is half a unit at 2x), which
// Qt rounds when it gives them in the window's units; a frame placed from
// those lands a pixel off. These work in screen pixels instead.

// The extents the window manager put around `window` (_NET_FRAME_EXTENTS),
// in screen pixels; nothing off X11 or before it has framed the window.
std::optional<QMargins> x11FrameExtents(const QWidget& window);

// Moves and sizes `window`'s client area to `client`, in screen pixels.
// Whether it could: only on X11.
bool placeX11Client(const QWidget& window, QRect client);

} // namespace plimtok
