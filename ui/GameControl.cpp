/*
 * Turns menu and arrow clicks into starts, pauses and resumes. The current state is held in
 * GameOver and the two timers, not in a field of its own. New games go through StartGame, which
 * clears GameOver; pauses go through stopAndShowTitle, which leaves it alone, so the arrow can
 * tell a paused game from a finished one.
 */
#include "GameControl.h"

namespace plimtok {

GameControl::GameControl(Game& game, GameTimer& redrawTimer, GameTimer& tickTimer,
                         BoardDisplay& display, TPasswordDlg& nameDialog)
    : game_(game), redrawTimer_(redrawTimer), tickTimer_(tickTimer), display_(display),
      nameDialog_(nameDialog)
{
}

void GameControl::StartGame()
{
    game_.SetupLevel(game_.state.Level);
    game_.DealBoard();
    redrawTimer_.setEnabled(true);
    tickTimer_.setEnabled(true);
    display_.hideTitleOverNewBoard(game_.state);
    game_.state.GameOver = false;
}

void GameControl::askNameIfEmpty()
{
    // The dialog is modal but stops nothing: a running game goes on behind it.
    if (game_.state.PlayerName.empty())
        nameDialog_.exec();
}

void GameControl::Image4Click()
{
    if (!game_.state.GameOver) {
        redrawTimer_.setEnabled(true);
        tickTimer_.setEnabled(true);
        display_.hideTitle();
        return;
    }
    askNameIfEmpty();
    StartGame();
}

void GameControl::N8Click()
{
    askNameIfEmpty();
    StartGame();
}

void GameControl::N18Click()
{
    game_.state.Score = 0;
    game_.state.Level = 0;
    // A single space is not empty, so askNameIfEmpty would skip the dialog; it is opened directly
    // instead.
    game_.state.PlayerName.assign(1, ' ');
    nameDialog_.exec();
    StartGame();
}

void GameControl::stopAndShowTitle()
{
    // The timers stop first, so the game is paused even if reading the title picture throws.
    redrawTimer_.setEnabled(false);
    tickTimer_.setEnabled(false);
    display_.showTitle();
}

void GameControl::N4Click() { stopAndShowTitle(); }

void GameControl::N12Click()
{
    display_.GraphicsMode =
        display_.GraphicsMode == StandardGraphics ? AlternateGraphics : StandardGraphics;
    stopAndShowTitle();
}

} // namespace plimtok
