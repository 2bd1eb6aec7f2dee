// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameTimer.h"
#include "PictureView.h"

namespace plimtok {

// The start arrow is the only way back into a paused game. The frames of a
// running game paint the board over it; whenever no frames are drawn (the
// game paused or stopped, a frame failing while its error box is open) it
// shows on top of the board.
void ShowArrowWhenFramesStop(GameTimer& redrawTimer, PictureView& arrow);

// Covers the arrow for one frame, if the frame is drawn whole: a frame that
// fails half-way leaves the arrow showing.
class FrameOverArrow {
  public:
    explicit FrameOverArrow(PictureView& arrow) : arrow_(arrow) {}
    ~FrameOverArrow() { arrow_.setPictureShown(!drawn_); }
    FrameOverArrow(const FrameOverArrow&) = delete;
    FrameOverArrow& operator=(const FrameOverArrow&) = delete;

    void drawn() { drawn_ = true; }

  private:
    PictureView& arrow_;
    bool drawn_ = false;
};

} // namespace plimtok
