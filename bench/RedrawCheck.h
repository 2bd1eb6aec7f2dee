// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace plimtok::bench {

// Before the redraw is timed, checks that it leaves the board exactly as
// painting every cell at every frame would, through ticks, a switch of
// picture sets, cell pictures that grow, shrink and come back, and paint
// laid over the board from outside. Runs in a folder holding the game's
// pictures; returns an empty text on success, else what differed.
std::string checkRedrawAgainstEveryCellPainting();

} // namespace plimtok::bench
