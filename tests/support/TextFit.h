// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <QWidget>

namespace plimtok::test {

// Every text of a window that its widget cannot show whole, measured with
// the font metrics of the font it is drawn in: labels, buttons, fields, the
// items of its menu bar and menus, and for a window shown as a box of its
// own also its caption, which the title bar needs room for. Each finding
// reads "object name: what is cut". Hidden widgets count too: they show
// later with the same text.
QStringList TextsCutOff(const QWidget& window);

// Every shown label of a window whose pixels in the window differ from the
// label drawn alone on the window's colour: something (the board, a
// picture, another widget) shows under or over part of its text. The window
// is grabbed as it stands, so it must be shown.
QStringList TextsDrawnOver(QWidget& window);

// The width a title bar needs for `caption`: the caption in a bold title
// font, plus room for the window icon and three buttons beside it.
int TitleBarWidthFor(const QString& caption, const QWidget& window);

} // namespace plimtok::test
