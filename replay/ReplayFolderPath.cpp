// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayFolderPath.h"

#include <cstdlib>

namespace plimtok {

// Takes a variable only when its value starts with a slash, so an unset, empty or relative one
// falls through to the next choice.
std::string replayFolderPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/plimtok/replays";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/plimtok/replays";
    return {};
}

} // namespace plimtok
