#include "Game.h"

namespace plimtok {

namespace {
bool blocksScroll(std::uint8_t code) {
    return code == CellPlayer || code == CellShot;
}
} // namespace

void Game::DrawSpawn() {
    // The sum is taken in full: 258 at level 255.
    const std::uint32_t k = state.Random.random(std::uint32_t{state.Level} + 3);
    if (k >= 53) {
        state.SpawnValue = CellEnemy;
        return;
    }
    switch (k % 10) {
    case 0:
    case 1:
        state.SpawnValue = CellEmpty;
        break;
    case 2:
        state.SpawnValue = CellStar;
        break;
    default:
        state.SpawnValue = CellEnemy;
        break;
    }
}

void Game::BoardTick() {
    recording_.boardTick();
    const int frontRow = state.PlayerRow;
    const int frontCol = state.PlayerCol + 1;

    // Something in contact with the piece from the right takes effect first.
    if (state.cell(frontRow, frontCol) == CellEnemy)
        CrashPlayer();
    if (state.cell(frontRow, frontCol) == CellStar)
        TakeStar();

    // Every row moves one cell left, around the piece and around shots; the
    // columns go left to right, so each cell takes its right neighbour's value.
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col < BoardCols - 1; ++col) {
            std::uint8_t& here = state.cell(row, col);
            std::uint8_t& next = state.cell(row, col + 1);
            if (!blocksScroll(here) && !blocksScroll(next)) {
                here = next;
                next = CellEmpty;
            } else if (here == CellShot && next != CellEmpty && next != CellShot) {
                // A shot and whatever reached it vanish together.
                here = CellEmpty;
                next = CellEmpty;
            }
        }
        DrawSpawn();
        state.cell(row, BoardCols - 1) = state.SpawnValue;
    }

    state.TimeLeft -= 1;
    // A game already lost by a crash in this tick is not lost a second time.
    if (state.TimeLeft < 0 && !state.GameOver)
        LoseGame();
}

} // namespace plimtok
