// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// Checks of what the player sees beyond the board itself, for ScreenCheck:
//
//   contrast SHOT X Y W H MIN              the text in that area stands out from its
//                                          background by at least MIN : 1; prints the ratio
//   separator MENU-SHOT                    a menu's separator line has no glyph beside it
//   new-game WINDOW TITLE X Y SCALE MS READY
//                                          grabs the window as fast as it can (touching
//                                          READY once grabbing runs, over the title) while
//                                          the script starts a new game: the first frame
//                                          without the title already shows the new board;
//                                          MS bounds the wait for the title to go
//   grab-area X Y W H OUT.png              that part of the screen, frames and all
//   bounds SHOT                            prints "x y width height" of all that differs
//                                          from the shot's most common colour (the one
//                                          window on a plain desktop, frame and all)
namespace plimtok::desktop {

int CheckContrast(const QStringList& args);
int CheckSeparator(const QStringList& args);
int CheckNewGameFrames(int argc, char** argv, const QStringList& args);
int GrabArea(int argc, char** argv, const QStringList& args);
int WindowBounds(const QStringList& args);

} // namespace plimtok::desktop
