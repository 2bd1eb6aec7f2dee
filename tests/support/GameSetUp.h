// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardText.h"
#include "GameState.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plimtok::test {

// The one way the rules tests and the benchmarks set a game up: the board as
// text, the counters and the level. Only what is given changes; the rest of
// the state keeps what it held.
//
//     GameSetUp().board({"6:..PE*"}).level(5).score(100).timeLeft(20).running()
//
// The piece's row and column are read from the board: its 'P', or its 'p'
// where the piece's cell has been cleared (BoardText.h).
class GameSetUp {
  public:
    // Rows written as "row:cells", e.g. "13:..P*"; rows not listed are empty,
    // and so are the cells missing at the right end of a row.
    GameSetUp& board(std::vector<std::string> rows) {
        rows_ = std::move(rows);
        return *this;
    }
    // The piece at (row, col) whatever its cell holds: a piece whose cell an
    // enemy has taken.
    GameSetUp& pieceAt(int row, int col) {
        piece_ = {static_cast<std::int16_t>(row), static_cast<std::int16_t>(col)};
        return *this;
    }
    GameSetUp& level(int level) {
        level_ = static_cast<std::uint8_t>(level);
        return *this;
    }
    GameSetUp& score(int score) {
        score_ = static_cast<std::int16_t>(score);
        return *this;
    }
    GameSetUp& timeLeft(std::int32_t ticks) {
        timeLeft_ = ticks;
        return *this;
    }
    GameSetUp& starsLeft(int stars) {
        starsLeft_ = static_cast<std::uint8_t>(stars);
        return *this;
    }
    // A game in progress: GameOver clear.
    GameSetUp& running() {
        gameOver_ = false;
        return *this;
    }

    void applyTo(GameState& state) const {
        if (rows_)
            setBoardAndPiece(state, *rows_);
        if (piece_) {
            state.PlayerRow = piece_->first;
            state.PlayerCol = piece_->second;
        }
        if (level_)
            state.Level = *level_;
        if (score_)
            state.Score = *score_;
        if (timeLeft_)
            state.TimeLeft = *timeLeft_;
        if (starsLeft_)
            state.StarsLeft = *starsLeft_;
        if (gameOver_)
            state.GameOver = *gameOver_;
    }

  private:
    static void setBoardAndPiece(GameState& state, const std::vector<std::string>& rows) {
        state.Board.fill(CellEmpty);
        bool pieceFound = false;
        for (const std::string& entry : rows) {
            const std::size_t colon = entry.find(':');
            if (colon == std::string::npos)
                throw std::invalid_argument("a board row is written as \"row:cells\"");
            const int row = std::stoi(entry.substr(0, colon));
            if (row < 0 || row >= BoardRows)
                throw std::invalid_argument("no board row " + entry.substr(0, colon));
            const std::string cells = entry.substr(colon + 1);
            setRow(state, row, cells);
            const std::size_t piece = cells.find_first_of("Pp");
            if (piece == std::string::npos)
                continue;
            if (pieceFound || cells.find_first_of("Pp", piece + 1) != std::string::npos)
                throw std::invalid_argument("a board holds one piece");
            pieceFound = true;
            state.PlayerRow = static_cast<std::int16_t>(row);
            state.PlayerCol = static_cast<std::int16_t>(piece);
        }
    }

    std::optional<std::vector<std::string>> rows_;
    std::optional<std::pair<std::int16_t, std::int16_t>> piece_;
    std::optional<std::uint8_t> level_;
    std::optional<std::int16_t> score_;
    std::optional<std::int32_t> timeLeft_;
    std::optional<std::uint8_t> starsLeft_;
    std::optional<bool> gameOver_;
};

// `count` empty cells, to write long rows: "4:" + dots(28) + "P".
inline std::string dots(int count) {
    return std::string(static_cast<std::size_t>(count), '.');
}

} // namespace plimtok::test
