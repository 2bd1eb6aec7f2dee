#include "Game.h"

#include "LevelEntry.h"

namespace plimtok {

void Game::StartGame() {
    SetupLevel(state.Level);
    DealBoard();
    host_.startTimers();
    host_.hideTitle();
    state.GameOver = false;
}

void Game::askNameIfEmpty() {
    // The dialog is modal but stops nothing: a running game goes on behind it.
    if (state.PlayerName.empty())
        host_.askPlayerName();
}

void Game::startOrResume() {
    if (!state.GameOver) {
        // Running or paused: the board and counters go on where they stood.
        host_.startTimers();
        host_.hideTitle();
        return;
    }
    askNameIfEmpty();
    StartGame();
}

void Game::newGame() {
    askNameIfEmpty();
    StartGame();
}

void Game::newCampaign() {
    state.Score = 0;
    state.Level = 0;
    state.PlayerName.assign(1, ' ');
    host_.askPlayerName();
    StartGame();
}

void Game::pauseGame() {
    // GameOver stays as it is: Running becomes Paused, Idle stays Idle.
    host_.stopTimers();
    host_.showTitle();
}

void Game::setLevelFromEntry(const std::string& text, char decimalSeparator) {
    state.Level = levelFromText(text, decimalSeparator);
}

void Game::showHelp() {
    host_.showMessage(texts::HelpText);
}

void Game::saveResult() {
    host_.saveRating();
}

} // namespace plimtok
