// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFont;
class QMessageBox;

namespace plimtok {

// A message box sizes itself to its text and buttons, and leaves its caption
// to a title bar that may be narrower: the window manager then cuts the
// caption short ("Вы не н…"). The box is made at least as wide as its
// caption needs in the title bar.
void MakeRoomForCaption(QMessageBox& box);

// The width a title bar needs for `caption`: the caption in a bold face of
// `font`, as window managers draw titles, beside the window's icon and its
// buttons.
int TitleBarWidth(const QString& caption, const QFont& font);

} // namespace plimtok
