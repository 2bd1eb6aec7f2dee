// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plimtok::test {

// A plain second reading of the rules, kept apart from game/ on purpose: a
// long session is replayed on both and compared cell by cell. It knows only
// games below level 51, where a win is a message and nothing else.
class RuleModel {
  public:
    RuleModel();

    void startGame();
    void key(int virtualKey);
    void tick();
    void redraw();

    std::uint8_t board[20][30] = {};
    int score = 0;
    int level = 1;
    long timeLeft = 30;
    int starsLeft = 0;
    int row = 0;
    int col = 0;
    bool gameOver = true;
    std::uint64_t seed = 1;

    // What the player would have seen: "explosion row,col" and the message boxes.
    std::vector<std::string> shown;

    // What happened along the way, to tell that a session met every rule.
    int crashes = 0;
    int timeOuts = 0;
    int starsTakenByMoves = 0;
    int starsTakenInContact = 0;
    int shotsThatHit = 0;
    int piecesCleared = 0;
    int wins = 0;

  private:
    unsigned random(unsigned n);
    int drawnCell();
    void lose();
    void takeStar();
};

} // namespace plimtok::test
