// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace plimtok {

// The "Rating.dat" of the game folder the launcher prepares:
// $XDG_DATA_HOME/plimtok, else ~/.local/share/plimtok.
QString defaultRatingFile();

} // namespace plimtok
