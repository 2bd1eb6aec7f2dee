// SPDX-License-Identifier: GPL-3.0-or-later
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
    recording_.command(RecordedCommand::StartOrResume);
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
    recording_.command(RecordedCommand::NewGame);
    askNameIfEmpty();
    StartGame();
}

void Game::newCampaign() {
    recording_.command(RecordedCommand::NewCampaign);
    state.Score = 0;
    state.Level = 0;
    state.PlayerName.assign(1, ' ');
    host_.askPlayerName();
    StartGame();
}

void Game::pauseGame() {
    recording_.command(RecordedCommand::Pause);
    // GameOver stays as it is: Running becomes Paused, Idle stays Idle.
    host_.stopTimers();
    host_.showTitle();
}

void Game::setLevelFromEntry(const std::string& text, char decimalSeparator) {
    recording_.levelEntry(text, decimalSeparator);
    state.Level = levelFromText(text, decimalSeparator);
}

void Game::showHelp() {
    recording_.command(RecordedCommand::ShowHelp);
    host_.showMessage(texts::HelpText);
}

void Game::saveResult() {
    recording_.command(RecordedCommand::SaveResult);
    host_.saveRating();
}

} // namespace plimtok
