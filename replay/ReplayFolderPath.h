// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace plimtok {

// Where the replays live: $XDG_STATE_HOME/plimtok/replays, else
// ~/.local/state/plimtok/replays; never the game folder, which may be shared
// or read-only. Empty when neither variable gives an absolute folder.
std::string replayFolderPath();

} // namespace plimtok
