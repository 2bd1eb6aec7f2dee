// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameState.h"

#include <string>

namespace plimtok {

// The line a save adds to the rating file for the result in `state`, dated
// now in the user's locale.
std::string RatingLineNow(const GameState& state);

} // namespace plimtok
