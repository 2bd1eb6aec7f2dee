// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResumeArrow.h"

namespace plimtok {

void ShowArrowWhenFramesStop(GameTimer& redrawTimer, PictureView& arrow) {
    // With the arrow as context object, Qt drops the connection when the arrow is destroyed.
    QObject::connect(&redrawTimer, &GameTimer::stopped, &arrow,
                     [&arrow] { arrow.setPictureShown(true); });
}

} // namespace plimtok
