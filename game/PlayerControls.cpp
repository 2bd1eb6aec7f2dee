#include "Game.h"

namespace plimtok {

void Game::TakeStar() {
    // A star taken when none are left to collect keeps the count at zero,
    // so two stars in one frame cannot turn a won game into 255 more stars.
    if (state.StarsLeft > 0)
        --state.StarsLeft;
}

void Game::KeyDown(int virtualKey) {
    recording_.keyDown(virtualKey);
    const int row = state.PlayerRow;
    const int col = state.PlayerCol;
    int targetRow = row;
    int targetCol = col;
    switch (virtualKey) {
    case VkLeft:
        --targetCol;
        break;
    case VkUp:
        --targetRow;
        break;
    case VkRight:
        ++targetCol;
        break;
    case VkDown:
        ++targetRow;
        break;
    case VkSpace: {
        std::uint8_t& front = state.cell(row, col + 1);
        front = front == CellEmpty ? CellShot : CellEmpty;
        return;
    }
    default:
        return;
    }
    if (targetRow < 0 || targetRow > PlayerMaxRow || targetCol < 0 || targetCol > PlayerMaxCol)
        return;
    if (state.cell(targetRow, targetCol) == CellEnemy)
        return;
    MovePlayer(targetRow, targetCol);
}

void Game::MovePlayer(int targetRow, int targetCol) {
    if (state.cell(targetRow, targetCol) == CellStar) {
        state.TimeLeft += 1;
        TakeStar();
    }
    state.cell(state.PlayerRow, state.PlayerCol) = CellEmpty;
    state.PlayerRow = static_cast<std::int16_t>(targetRow);
    state.PlayerCol = static_cast<std::int16_t>(targetCol);
    state.cell(targetRow, targetCol) = CellPlayer;
}

} // namespace plimtok
