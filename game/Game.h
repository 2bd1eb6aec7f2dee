#pragma once

#include "GameHost.h"
#include "GameState.h"

#include <cstdint>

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
class Game {
  public:
    explicit Game(GameHost& host) : host_(host) {}

    GameState state;

    // Level setup (LevelSetup.cpp).
    static std::uint32_t TickIntervalForLevel(unsigned level);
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

  private:
    void TakeStar();

    GameHost& host_;
};

} // namespace plimtok
