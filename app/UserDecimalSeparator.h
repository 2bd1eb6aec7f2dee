// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok {

// The user's decimal separator, as the level entry reads numbers; '.' when
// the locale's is not a single ASCII character.
char UserDecimalSeparator();

} // namespace plimtok
