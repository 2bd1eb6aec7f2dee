// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SigningKey.h"

#include <QString>

#include <optional>

namespace plimtok {

// Where the player's key is kept: $XDG_CONFIG_HOME/plimtok (else
// ~/.config/plimtok), the results window's own folder.
QString playerConfigFolder();
QString playerKeyFileName();

// The player's key, read from `fileName`, or made and written there the
// first time (0600, its folder made 0700). Throws std::runtime_error with a
// sentence for the player when the file is not the player's alone (others
// may read or write it, it is a link, someone else owns it), is damaged, or
// cannot be written: a key others can read signs for whoever read it.
SigningKey loadOrCreatePlayerKey(const QString& fileName);
// The key in `fileName` when the player has one (refused as above), or
// nothing before the first send: looking never makes a key.
std::optional<SigningKey> existingPlayerKey(const QString& fileName);

} // namespace plimtok
