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

void Game::StartOrResume() {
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

void Game::NewGame() {
    recording_.command(RecordedCommand::NewGame);
    askNameIfEmpty();
    StartGame();
}

void Game::NewCampaign() {
    recording_.command(RecordedCommand::NewCampaign);
    state.Score = 0;
    state.Level = 0;
    state.PlayerName.assign(1, ' ');
    host_.askPlayerName();
    StartGame();
}

void Game::PauseGame() {
    recording_.command(RecordedCommand::Pause);
    // GameOver stays as it is: Running becomes Paused, Idle stays Idle.
    host_.stopTimers();
    host_.showTitle();
}

void Game::SetLevelFromEntry(const std::string& text, char decimalSeparator) {
    recording_.levelEntry(text, decimalSeparator);
    state.Level = LevelFromText(text, decimalSeparator);
}

void Game::ShowHelp() {
    recording_.command(RecordedCommand::ShowHelp);
    host_.showMessage(texts::HelpText);
}

void Game::SaveResult() {
    recording_.command(RecordedCommand::SaveResult);
    host_.saveRating();
}

} // namespace plimtok
