// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualKeyOf.h"

#include "Game.h"

#include <Qt>

namespace plimtok {

// Matches the four arrow keys and Space one by one; a letter or Enter falls to the default, and
// MainWindow::pressKey passes that 0 on to KeyDown too.
int virtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Space:
        return VkSpace;
    default:
        return 0;
    }
}

} // namespace plimtok
