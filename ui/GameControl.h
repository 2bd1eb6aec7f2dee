#pragma once

#include "BoardDisplay.h"
#include "Game.h"
#include "GameTimer.h"
#include "NameDialog.h"

namespace plimtok {

// Starting, pausing and resuming games. The window is Idle (GameOver set,
// timers off, title shown), Running (GameOver clear, timers on, title
// hidden) or Paused (GameOver clear, timers off).
class GameControl {
  public:
    GameControl(Game& game, GameTimer& redrawTimer, GameTimer& tickTimer, BoardDisplay& display,
                TPasswordDlg& nameDialog);

    // The common start of a game: a fresh board of the current level.
    void StartGame();

    // The start arrow: resumes a running or paused game, or starts one.
    void Image4Click();
    // "Новая игра": a fresh game of the same level, in any state.
    void N8Click();
    // "Новая кампания": back to level 0 with no points, always asking the name.
    void N18Click();
    // "Прервать": stops the timers and shows the title.
    void N4Click();
    // "Граф.Режим": switches the picture set and pauses.
    void N12Click();

  private:
    void askNameIfEmpty();
    void stopAndShowTitle();

    Game& game_;
    GameTimer& redrawTimer_;
    GameTimer& tickTimer_;
    BoardDisplay& display_;
    TPasswordDlg& nameDialog_;
};

} // namespace plimtok
