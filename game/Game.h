// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnswerRecordingHost.h"
#include "GameHost.h"
#include "GameRecording.h"
#include "GameState.h"

#include <cstdint>
#include <string>

namespace plimtok {

// Virtual-key codes of the keys the piece answers to.
enum VirtualKey : int {
    VkSpace = 32,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
};

// The rules of the game over one GameState. The window calls these from its
// event handlers; the rules call back only through GameHost.
// The rules' own operations keep the names the game was designed with
// (SetupLevel, BoardTick, CheckVictory, ...); the commands around them are
// named in the house style (docs/building.md, "Naming"). The entry points the window
// calls write themselves into the recording, and the window's answers are
// written down on their way back, so the recording plays the game again
// exactly.
class Game {
  public:
    explicit Game(GameHost& host) : host_(host, recording_, state) {}
    // The answers' recorder points into this very object.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameState state;

    // Every event since start-up, for replays.
    GameRecording& recording() { return recording_; }
    const GameRecording& recording() const { return recording_; }

    // Level setup (LevelSetup.cpp).
    static std::uint32_t tickIntervalForLevel(unsigned level);
    void SetupLevel(std::uint8_t level);
    void DealBoard();

    // Player controls (PlayerControls.cpp).
    void KeyDown(int virtualKey);
    void MovePlayer(int targetRow, int targetCol);

    // The board tick (BoardTick.cpp).
    void BoardTick();
    void DrawSpawn();

    // Losing (Loss.cpp).
    void LoseGame();
    void CrashPlayer();

    // Winning (Victory.cpp).
    void CheckVictory();
    void WinGame();

    // Starting, pausing and resuming (GameControl.cpp). Idle is GameOver set,
    // timers off and the title shown; Running is GameOver clear, timers on
    // and the title hidden; Paused is GameOver clear and timers off.
    // The common start of a game: a fresh board of the current level.
    void StartGame();
    // The start arrow: resumes a running or paused game, or starts one,
    // asking the name first if there is none.
    void startOrResume();
    // A fresh game of the same level, in any state.
    void newGame();
    // Back to level 0 with no points, always asking the name.
    void newCampaign();
    // Stops both timers and shows the title; GameOver does not change.
    void pauseGame();

    // The remaining menu commands (GameControl.cpp).
    // The typed text becomes the level; throws PlatformError for a text
    // that is not a number, and the level stays as it was.
    void setLevelFromEntry(const std::string& text, char decimalSeparator);
    void showHelp();
    // Appends the current result to the rating file.
    void saveResult();

  private:
    void takeStar();
    void askNameIfEmpty();

    GameRecording recording_;
    AnswerRecordingHost host_;
};

} // namespace plimtok
