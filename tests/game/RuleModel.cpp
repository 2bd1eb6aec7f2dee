// SPDX-License-Identifier: GPL-3.0-or-later
#include "RuleModel.h"

#include <stdexcept>

namespace plimtok::test {

namespace {

// Plays the game on plain integers. startGame deals a board, key and tick change it, and redraw
// turns a star count of 0 into a win. All draws advance one seed, so a replay matches only when
// the same calls come in the same order. The integers are wider than the values they model, so
// wraps are written out.
constexpr int Empty = 0, Piece = 1, Enemy = 2, Shot = 3, Star = 5;

// Wraps a sum as a signed 16-bit field would: 32767 + 10 = 32777 becomes -32759.
int toSixteenBits(int value) {
    value &= 0xffff;
    return value >= 0x8000 ? value - 0x10000 : value;
}

} // namespace

RuleModel::RuleModel() {
    // Start-up advances the seed once by the 32-bit step.
    seed = (seed * 22695477u + 1u) & 0xffffffffu;
}

// The result comes from the upper half of the seed, less its top bit, and lies in 0 to n - 1; n
// must not be 0.
unsigned RuleModel::random(unsigned n) {
    seed = seed * ((std::uint64_t{346} << 32) + 20021) + 1;
    const unsigned value = unsigned(seed >> 32) & 0x7fffffffu;
    return value % n;
}

int RuleModel::drawnCell() {
    const unsigned k = random(unsigned(level) + 3);
    // k can reach 53 only from level 51 on. At level 1 it is 0 to 3: empty for 0 and 1, a star for
    // 2, an enemy for 3.
    if (k >= 53)
        return Enemy;
    const unsigned lastDigit = k % 10;
    if (lastDigit <= 1)
        return Empty;
    return lastDigit == 2 ? Star : Enemy;
}

void RuleModel::startGame() {
    starsLeft = (2 * level + 30) % 256;
    if (level > 50)
        starsLeft = 130;
    timeLeft = level * level + 60;

    for (auto& line : board)
        for (auto& cell : line)
            cell = Empty;
    // At level 1 the count is 32, so 8 stars are dealt. The column is drawn before the row, and
    // two draws may hit the same cell.
    for (int star = 0; star < starsLeft / 4; ++star) {
        const int c = int(random(30));
        const int r = int(random(20));
        board[r][c] = Star;
    }
    row = int(random(20));
    col = int(random(5));
    board[row][col] = Piece;
    gameOver = false;
}

void RuleModel::takeStar() {
    if (starsLeft > 0)
        starsLeft -= 1;
}

void RuleModel::key(int virtualKey) {
    if (virtualKey == 32) {
        // The piece goes no further than column 28, so col + 1 stays on the board.
        std::uint8_t& front = board[row][col + 1];
        front = front == Empty ? Shot : Empty;
        return;
    }
    int toRow = row;
    int toCol = col;
    if (virtualKey == 37)
        toCol -= 1;
    else if (virtualKey == 38)
        toRow -= 1;
    else if (virtualKey == 39)
        toCol += 1;
    else if (virtualKey == 40)
        toRow += 1;
    else
        return;
    if (toRow < 0 || toRow > 19 || toCol < 0 || toCol > 28)
        return;
    if (board[toRow][toCol] == Enemy)
        return;
    if (board[toRow][toCol] == Star) {
        timeLeft += 1;
        takeStar();
        ++starsTakenByMoves;
    }
    board[row][col] = Empty;
    row = toRow;
    col = toCol;
    board[row][col] = Piece;
}

void RuleModel::lose() {
    shown.push_back("message Вы проиграли");
    // With score 90 and level 7 the loss is 7 + 22, leaving 61.
    score = toSixteenBits(score - (level + score / 4));
    if (score < 0)
        score = 0;
    gameOver = true;
}

void RuleModel::tick() {
    if (board[row][col + 1] == Enemy) {
        ++crashes;
        shown.push_back("explosion " + std::to_string(row) + "," + std::to_string(col));
        lose();
    }
    if (board[row][col + 1] == Star) {
        takeStar();
        ++starsTakenInContact;
    }
    // Going left to right, each cell takes from its right neighbour before that one is refilled,
    // so nothing moves more than one column per tick.
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 30; ++c) {
            if (c == 29) {
                board[r][c] = std::uint8_t(drawnCell());
                continue;
            }
            std::uint8_t& here = board[r][c];
            std::uint8_t& next = board[r][c + 1];
            const bool hereMoves = here != Piece && here != Shot;
            const bool nextMoves = next != Piece && next != Shot;
            if (hereMoves && nextMoves) {
                here = next;
                next = Empty;
            }
            if (here == Shot && next != Empty && next != Shot) {
                ++shotsThatHit;
                piecesCleared += next == Piece ? 1 : 0;
                next = Empty;
                here = Empty;
            }
        }
    }
    timeLeft -= 1;
    // Time 0 is still play; the loss comes at -1, and not again after a crash in the same tick.
    if (timeLeft < 0 && !gameOver) {
        ++timeOuts;
        lose();
    }
}

void RuleModel::redraw() {
    if (starsLeft != 0)
        return;
    if (level > 50)
        throw std::logic_error("the model plays only levels up to 50");
    ++wins;
    shown.push_back("message Вы победили!!");
    score = toSixteenBits(score + level);
    level = (level + 1) % 256;
    gameOver = true;
}

} // namespace plimtok::test
