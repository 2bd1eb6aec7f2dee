// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedSession.h"

#include "PlatformError.h"
#include "RatingLine.h"
#include "ReplayFolder.h"

#include <array>

namespace plimtok::test {

namespace {

// Plays the game by chance from a seed and acts as its host, so sessions run without a window.
// Each event is drawn at random and handed to the game, which calls back into the host methods
// here; these may throw, run more timer events inside the call, or record a save. One random
// stream decides all of this, so an added or moved roll changes what follows for the same seed.
// The game's own start and stop calls set timersRunning_, which decides whether timer events can
// come.
struct LevelText {
    const char* text;
    char separator;
};
// Level 0 brings quick wins; 60 typed in during such a game wins above
// level 50, where the boxes ask and the result can be saved.
constexpr std::array<LevelText, 12> LevelTexts{{{"0", '.'},
                                                {"0", ','},
                                                {"60", '.'},
                                                {"60", '.'},
                                                {"200", '.'},
                                                {"7", '.'},
                                                {"2,9", ','},
                                                {"2.9", '.'},
                                                {"-1", '.'},
                                                {"abc", '.'},
                                                {"", '.'},
                                                {" 1e30", '.'}}};
constexpr std::array<LevelText, 3> HighLevelTexts{{{"-1", '.'}, {"60", '.'}, {"200", '.'}}};
// 32 stands twice, so it comes up in 2 of 7 picks.
constexpr std::array<int, 7> Keys{37, 38, 39, 40, 32, 32, 65};
constexpr std::array<const char*, 5> Names{"Вася", "", " ", "Петя Иванов", "x"};

// Only PlatformError is swallowed, and the rest of that event is dropped with it. Any other
// exception passes through and ends the session.
template <typename Event> void guarded(const Event& event) {
    try {
        event();
    } catch (const PlatformError&) { // NOLINT(bugprone-empty-catch): as the window's guard
        // The window shows it in an error box and goes on.
    }
}

} // namespace

std::string lineFor(const GameState& state, int saveNumber) {
    // The save number takes the place of the seconds, so lines of different saves differ even for
    // equal states. It is plain text: number 75 gives 0:00:75.
    const std::string date = "15.12.2026 0:00:" + std::to_string(saveNumber);
    return formatRatingLine({state.PlayerName, date, state.PassMark == texts::PassMarkPassed,
                             state.Score, state.Level});
}

ScriptedSession::ScriptedSession(unsigned seed) : random_(seed) {
    // The lambda keeps a pointer to this session, so the session must stay at its address while
    // the game can ask for the time.
    game.recording().setClock([this] { return clock_; });
}

void ScriptedSession::play(int events) {
    for (int i = 0; i < events; ++i)
        oneEvent();
}

void ScriptedSession::oneEvent() {
    clock_ += roll(300);
    const unsigned kind = roll(1000);
    // With the timers running, 380 of 1000 draws are keys, 320 board ticks and 150 victory checks.
    // With them stopped, everything below 850 is a key: a draw of 600 is a BoardTick in the first
    // case and a KeyDown in the second.
    if (kind < 380 || (!timersRunning_ && kind < 850)) {
        const int key = roll(3) != 0 ? keyTowardsAStar() : Keys[roll(Keys.size())];
        guarded([&] { game.KeyDown(key); });
    } else if (kind < 700) {
        guarded([&] { game.BoardTick(); });
    } else if (kind < 850) {
        guarded([&] { game.CheckVictory(); });
    } else if (kind < 900) {
        guarded([&] { game.startOrResume(); });
    } else if (kind < 905) {
        guarded([&] { game.pauseGame(); });
    } else if (kind < 908) {
        guarded([&] { game.newGame(); });
    } else if (kind < 910) {
        guarded([&] { game.newCampaign(); });
    } else if (kind < 975) {
        // Near the end of a game the player types in a high level, to win
        // above level 50; during a game level 0, where games are won; between
        // games anything, numbers or not.
        const GameState& state = game.state;
        // Three stars or fewer left in a running game counts as nearly won.
        const bool nearlyWon = !state.GameOver && state.StarsLeft <= 3;
        const LevelText& entry = nearlyWon         ? HighLevelTexts[roll(HighLevelTexts.size())]
                                 : !state.GameOver ? LevelTexts[0]
                                                   : LevelTexts[roll(LevelTexts.size())];
        ++levelEntries;
        guarded([&] { game.setLevelFromEntry(entry.text, entry.separator); });
    } else if (kind < 995) {
        guarded([&] { game.showHelp(); });
    } else {
        guarded([&] { game.saveResult(); });
    }
}

// A player who looks at the board steps onto a star next to the piece.
int ScriptedSession::keyTowardsAStar() {
    const GameState& state = game.state;
    const int row = state.PlayerRow;
    const int col = state.PlayerCol;
    // The bounds come first, so cell is not asked about a place off the board. The column stops at
    // PlayerMaxCol, the piece's own limit.
    const auto starAt = [&](int r, int c) {
        return r >= 0 && r < BoardRows && c >= 0 && c <= PlayerMaxCol &&
               state.cell(r, c) == CellStar;
    };
    if (starAt(row, col + 1))
        return VkRight;
    if (starAt(row - 1, col))
        return VkUp;
    if (starAt(row + 1, col))
        return VkDown;
    if (starAt(row, col - 1))
        return VkLeft;
    // With no star adjacent, a random step up or down keeps the piece from standing still.
    return roll(2) == 0 ? VkUp : VkDown;
}

// The timers go on behind the name dialog and the help box.
void ScriptedSession::eventsBehindABox() {
    const unsigned count = roll(6);
    // The flag is read again before each event, because an event may itself stop the timers. Each
    // one has its own guard, so a failure in it does not unwind the box that is still open.
    for (unsigned i = 0; i < count && timersRunning_; ++i) {
        ++nestedEvents;
        clock_ += roll(100);
        if (roll(3) == 0)
            guarded([&] { game.CheckVictory(); });
        else
            guarded([&] { game.BoardTick(); });
    }
}

void ScriptedSession::mayFail(const char* what) {
    if (roll(100) < 3) {
        // Counted before the throw, which leaves through the game's code up to the nearest guarded
        // call.
        ++failures;
        throw PlatformError(std::string("Cannot open file ") + what);
    }
}

// The interval is ignored, since ticks come by chance in oneEvent and not by elapsed time.
void ScriptedSession::setTickInterval(std::uint32_t) {}

void ScriptedSession::startTimers() {
    timersRunning_ = true;
}

void ScriptedSession::stopTimers() {
    timersRunning_ = false;
}

void ScriptedSession::showMessage(const std::string& text) {
    if (text == texts::WonMessage)
        ++wins;
    eventsBehindABox();
}

bool ScriptedSession::askOkCancel(const std::string&, const std::string& caption) {
    ++wins;
    const bool ok = roll(3) != 0;
    // The conditional yields the counter itself, so exactly one of the two goes up.
    ++(ok ? okAnswers : cancelAnswers);
    savingFromVictory_ = ok && caption == texts::FinalVictoryCaption;
    return ok;
}

void ScriptedSession::showTitle() {
    mayFail("nebo.bmp");
}

void ScriptedSession::hideTitle() {
    mayFail("pl.bmp");
}

void ScriptedSession::drawExplosion(int, int) {
    mayFail("boom.bmp");
}

void ScriptedSession::askPlayerName() {
    ++namesTyped;
    eventsBehindABox();
    // Three times in four a name is picked, which may be empty or a single space; otherwise the
    // old one stays. The events behind the dialog have already run with the old name.
    if (roll(4) != 0)
        game.state.PlayerName = Names[roll(Names.size())];
}

void ScriptedSession::saveRating() {
    // The failure comes first, so a save that fails adds nothing to saves.
    mayFail("Rating.dat");
    // The size before the push numbers the save, so the first is 0.
    const std::string line = lineFor(game.state, static_cast<int>(saves.size()));
    if (savingFromVictory_)
        ++savesFromVictory;
    savingFromVictory_ = false;
    saves.push_back({line, encodeReplay(replayOfSave(game, line)), game.state});
}

} // namespace plimtok::test
