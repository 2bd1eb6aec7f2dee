// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace plimtok {

// The results window speaks Russian, and so should what Qt itself shows in
// it (a field's context menu, the standard buttons): Qt's own Russian
// translations, whatever the user's language. Says whether they were found
// (Debian's qt6-translations-l10n); without them Qt's texts stay English.
bool installQtRussianTexts(QCoreApplication& application);

} // namespace plimtok
