// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrameOverArrow.h"

namespace plimtok {

// The arrow is also the connection's context, so destroying it disconnects the lambda that refers
// to it.
void showArrowWhenFramesStop(GameTimer& redrawTimer, PictureView& arrow) {
    QObject::connect(&redrawTimer, &GameTimer::stopped, &arrow,
                     [&arrow] { arrow.setPictureShown(true); });
}

} // namespace plimtok
