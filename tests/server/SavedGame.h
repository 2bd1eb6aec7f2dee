// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Game.h"
#include "ReplayFile.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace plimtok::test {

// A game the rules played and saved, with the replay the game writes for it.
struct SavedGame {
    std::string line;
    ReplayFile replay;
    GameState stateAtSave;

    QByteArray bytes() const;
};

// A short game under the given name: the keys, each followed by two board
// ticks a second apart, then a save from the menu.
SavedGame playShortGame(const std::string& name, const std::vector<int>& keys);

// A save of a random session that scored and reached a level above zero,
// under a name that is not blank: the rules' own road to a victory and its
// save, boxes and all.
SavedGame scoredSave(unsigned firstSeed);

} // namespace plimtok::test
