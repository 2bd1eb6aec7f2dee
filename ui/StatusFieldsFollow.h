// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardDisplay.h"
#include "GameState.h"
#include "GameTimer.h"

namespace plimtok {

// The frames of a running game refresh the four status fields; once they
// stop, nothing would, and a win, a loss or a pause would leave the numbers
// of the last frame standing while the game holds others (a win at level 55
// answered with OK shows 55 while the game is at 47). Run after every event
// of the window, this shows the game's values whenever no frame does: all
// four when the frames have just stopped, and after that each value a rule
// or a key changes. Until then the fields keep their first texts ("Edit1",
// "Edit2", empty).
class StatusFieldsFollow {
  public:
    StatusFieldsFollow(BoardDisplay::StatusFields fields, const GameState& state,
                       const GameTimer& redrawTimer);

    void afterEvent();

  private:
    struct Values {
        int level, score, time, stars;
        bool operator==(const Values&) const = default;
    };
    Values now() const;

    BoardDisplay::StatusFields fields_;
    const GameState& state_;
    const GameTimer& redrawTimer_;
    Values last_;
    bool framesRan_ = false;
};

} // namespace plimtok
