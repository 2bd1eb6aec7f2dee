// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok {

// The virtual-key code (Game.h) of a Qt key, or 0 for a key the game ignores.
int virtualKeyOf(int qtKey);

} // namespace plimtok
