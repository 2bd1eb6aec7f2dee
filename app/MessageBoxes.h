// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace plimtok::MessageBoxes {

// The caption of the plain and error boxes.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// A plain box without icon and with one OK button, centred on the screen.
void showPlain(const QString& text);

// A box with OK and Cancel; Esc or the close box count as Cancel.
bool askOkCancel(const QString& text, const QString& caption);

// The error box with a stop icon. While one is open, further errors are
// dropped: a failure that repeats at every frame shows one box, not a pile.
void showError(const QString& message);

// The message as the error box shows it: a full stop is added when the last
// character sorts above ".".
QString errorBoxText(const QString& message);

} // namespace plimtok::MessageBoxes
