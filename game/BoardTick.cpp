// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

#include <array>
#include <cstring>

namespace plimtok {

namespace {
bool blocksScroll(std::uint8_t code) {
    return code == CellPlayer || code == CellShot;
}

// The code a draw k of DrawSpawn puts at the right edge.
constexpr std::uint8_t spawnCode(std::uint32_t k) {
    if (k >= 53)
        return CellEnemy;
    switch (k % 10) {
    case 0:
    case 1:
        return CellEmpty;
    case 2:
        return CellStar;
    default:
        return CellEnemy;
    }
}

// The draw is below the level plus 3, at most 257. A table instead of the
// branches above: the draws are random, so the branches guessed wrong about
// every other time, and at the fastest level the board ticks 360,000 times
// an hour (each of them replayed to check a result).
constexpr std::size_t SpawnDraws = 255 + 3;
constexpr std::array<std::uint8_t, SpawnDraws> SpawnCodes = [] {
    std::array<std::uint8_t, SpawnDraws> codes{};
    for (std::uint32_t k = 0; k < SpawnDraws; ++k)
        codes[k] = spawnCode(k);
    return codes;
}();

// Whether one of eight cells holds the piece (1) or a shot (3): the codes
// that read 1 with bit 1 cleared. Those cells become zero bytes, and the test
// for a zero byte is exact for whether there is one.
static_assert(CellPlayer == 1 && CellShot == 3);
bool holdsPieceOrShot(const std::uint8_t* eightCells) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = 0x8080808080808080ULL;
    constexpr std::uint64_t WithoutBit1 = ~(Ones << 1);
    std::uint64_t cells = 0;
    std::memcpy(&cells, eightCells, sizeof cells);
    const std::uint64_t marked = (cells & WithoutBit1) ^ Ones;
    return ((marked - Ones) & ~marked & Highs) != 0;
}

// Whether nothing in the row holds the scroll up: then every cell just takes
// its right neighbour's value, which is what the cell-by-cell scroll below
// does for such a row (it makes no piece and no shot of its own). The row's
// 30 cells are read as four words, the last overlapping the third.
static_assert(BoardCols == 30);
bool scrollsFreely(const std::uint8_t* row) {
    return !(holdsPieceOrShot(row) || holdsPieceOrShot(row + 8) || holdsPieceOrShot(row + 16) ||
             holdsPieceOrShot(row + BoardCols - 8));
}
} // namespace

void Game::DrawSpawn() {
    // The sum is taken in full: 258 at level 255.
    const std::uint32_t k = state.random.random(std::uint32_t{state.Level} + 3);
    state.SpawnValue = SpawnCodes[k];
}

void Game::BoardTick() {
    recording_.boardTick();
    const int frontRow = state.PlayerRow;
    const int frontCol = state.PlayerCol + 1;

    // Something in contact with the piece from the right takes effect first.
    if (state.cell(frontRow, frontCol) == CellEnemy)
        CrashPlayer();
    if (state.cell(frontRow, frontCol) == CellStar)
        takeStar();

    // Every row moves one cell left, around the piece and around shots; the
    // columns go left to right, so each cell takes its right neighbour's value.
    for (int row = 0; row < BoardRows; ++row) {
        std::uint8_t* cells = &state.cell(row, 0);
        if (scrollsFreely(cells)) {
            std::memmove(cells, cells + 1, BoardCols - 1);
            cells[BoardCols - 1] = CellEmpty;
        } else {
            for (int col = 0; col < BoardCols - 1; ++col) {
                std::uint8_t& here = cells[col];
                std::uint8_t& next = cells[col + 1];
                if (!blocksScroll(here) && !blocksScroll(next)) {
                    here = next;
                    next = CellEmpty;
                } else if (here == CellShot && next != CellEmpty && next != CellShot) {
                    // A shot and whatever reached it vanish together.
                    here = CellEmpty;
                    next = CellEmpty;
                }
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
