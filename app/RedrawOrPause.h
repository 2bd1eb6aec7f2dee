// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace plimtok {

class BoardDisplay;
class Game;
class GameHost;

// One redraw of a running game. A picture that cannot be read (missing, or
// not a valid bitmap) would fail again at every frame, 51 ms apart, and its
// modal box would keep the player from the menus and the close box: instead
// the game stops at once, the error box shows once, and the game waits
// paused as "Прервать" leaves it (the title and the arrow shown, the board
// and counters kept). The arrow resumes it, and a picture still missing then
// shows its box once more and pauses again. Returns whether the frame was
// drawn whole.
bool redrawOrPause(BoardDisplay& display, GameHost& host, Game& game);

} // namespace plimtok
