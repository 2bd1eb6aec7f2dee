// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Game.h"
#include "GameSetUp.h"
#include "RecordingHost.h"

#include <algorithm>
#include <string>

namespace plimtok::test {

// The rules over a state a GameSetUp gave, with a host that writes down what
// they asked of the window. `Host` is RecordingHost or a test's own kind of it.
template <typename Host = RecordingHost> struct RecordedGame {
    Host host;
    Game game{host};
    GameState& state = game.state;

    RecordedGame() = default;
    explicit RecordedGame(const GameSetUp& setUp) { setUp.applyTo(game.state); }
    RecordedGame(const RecordedGame&) = delete;
    RecordedGame& operator=(const RecordedGame&) = delete;

    // How often the host was asked for `call`, e.g. "title".
    int count(const std::string& call) const {
        return int(std::count(host.calls.begin(), host.calls.end(), call));
    }
};

} // namespace plimtok::test
