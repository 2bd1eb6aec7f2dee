// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Game.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace plimtok::test {

// One save the session made: its line, the replay the game would write for
// it, and everything the rules held at that moment.
struct SessionSave {
    std::string line;
    std::string replayBytes;
    GameState stateAtSave;
};

// A random player in front of a window that behaves like the real one: the
// keys, the two timers while they run (also behind the name dialog and the
// help box, where they go on), the menu commands, answers to every box,
// names typed into the dialog, and now and then a picture or a rating file
// that fails. Every save keeps the replay the game writes beside its line.
class ScriptedSession : public GameHost {
  public:
    explicit ScriptedSession(unsigned seed);

    void play(int events);

    Game game{*this};
    std::vector<SessionSave> saves;

    // What the session met, to tell that it covered the roads a replay takes.
    int nestedEvents = 0;
    int namesTyped = 0;
    int okAnswers = 0;
    int cancelAnswers = 0;
    int failures = 0;
    int savesFromVictory = 0;
    int levelEntries = 0;
    int wins = 0;

    // GameHost
    void setTickInterval(std::uint32_t milliseconds) override;
    void startTimers() override;
    void stopTimers() override;
    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string& text, const std::string& caption) override;
    void showTitle() override;
    void hideTitle() override;
    void drawExplosion(int row, int col) override;
    void askPlayerName() override;
    void saveRating() override;

  private:
    void oneEvent();
    void tick();
    void eventsBehindABox();
    int keyTowardsAStar();
    void mayFail(const char* what);
    unsigned roll(unsigned n) { return static_cast<unsigned>(random_() % n); }

    std::mt19937 random_;
    bool timersRunning_ = false;
    bool savingFromVictory_ = false;
    std::uint32_t clock_ = 0;
    std::uint32_t tickInterval_ = 1000;
    std::uint32_t lastTick_ = 0;
};

// A rating line as the game writes it, dated by a counter.
std::string lineFor(const GameState& state, int saveNumber);

} // namespace plimtok::test
