#include "Game.h"

namespace plimtok {

void Game::CheckVictory() {
    // Only the checks that end a game are written down: the others change nothing.
    if (state.StarsLeft == 0) {
        recording_.command(RecordedCommand::VictoryCheck);
        WinGame();
    }
}

void Game::WinGame() {
    host_.stopTimers();
    if (state.Level <= 50) {
        host_.showMessage(texts::WonMessage);
    } else if (state.Score < 200) {
        if (host_.askOkCancel(texts::EasierLevelText, texts::EasierLevelCaption))
            state.Level = static_cast<std::uint8_t>(state.Level - 9);
        else
            state.Score = 0;
    } else {
        // The line saved here still carries the old pass mark.
        if (host_.askOkCancel(texts::SaveResultText, texts::FinalVictoryCaption))
            host_.saveRating();
        else
            state.Score = 0;
        state.PassMark = texts::PassMarkPassed;
    }
    state.Score = static_cast<std::int16_t>(state.Score + state.Level);
    state.Level = static_cast<std::uint8_t>(state.Level + 1);
    host_.showTitle();
    state.GameOver = true;
}

} // namespace plimtok
