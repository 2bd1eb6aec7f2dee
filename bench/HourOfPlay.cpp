// SPDX-License-Identifier: GPL-3.0-or-later
#include "HourOfPlay.h"

#include "Game.h"
#include "NullHost.h"
#include "RatingLine.h"
#include "ReplayFolder.h"

#include <algorithm>
#include <random>
#include <string>

namespace plimtok::bench {

namespace {

// The window of the hour: it keeps the replay of its save.
class SavingHost : public test::NullHost {
  public:
    explicit SavingHost(std::string dateText) : dateText_(std::move(dateText)) {}
    // Built before replay and dateText_, so the constructor of Game gets a host whose later
    // members do not exist yet.
    Game game{*this};
    ReplayFile replay;
    void askPlayerName() override { game.state.PlayerName = "bench"; }
    void saveRating() override {
        const GameState& state = game.state;
        // Each save replaces the one before, so only the last replay is left to collect.
        replay = replayOfSave(game, formatRatingLine({state.PlayerName, dateText_,
                                                      state.PassMark == texts::PassMarkPassed,
                                                      state.Score, state.Level}));
    }

  private:
    std::string dateText_;
};

constexpr std::uint32_t Hour = 3'600'000;
constexpr std::uint32_t FrameInterval = 51;

} // namespace

HourOfPlay playAnHour(std::uint8_t level, double keysPerSecond) {
    return playFor(Hour, level, keysPerSecond);
}

HourOfPlay playFor(std::uint32_t milliseconds, std::uint8_t level, double keysPerSecond,
                   const std::string& dateText) {
    SavingHost host(dateText);
    Game& game = host.game;
    std::uint32_t now = 0;
    // The recording reads now by reference, so now has to be moved on before the game is called,
    // as the loop does.
    game.recording().setClock([&now] { return now; });
    // The same hour at every run, so the figures compare.
    std::mt19937 random(26); // NOLINT(bugprone-random-generator-seed): on purpose
    // The rate is per millisecond: 3 keys a second give 0.003, a mean gap of about 333 ms.
    std::exponential_distribution<double> keyGap(keysPerSecond / 1000.0);
    const int keys[] = {37, 38, 39, 40, 32};
    const std::string levelText = std::to_string(level);

    HourOfPlay hour;
    const std::uint32_t tickInterval = Game::tickIntervalForLevel(level);
    std::uint32_t nextTick = tickInterval;
    std::uint32_t nextFrame = FrameInterval;
    double nextKey = keyGap(random);
    // Tested before the event is chosen, so the last one may land past the end, by less than one
    // frame interval: in an hour, a frame at 3,599,988 can be followed by one at 3,600,039.
    while (now < milliseconds) {
        if (game.state.GameOver) {
            // Only a won game raises the level: the player types it back.
            if (game.state.Level != level)
                game.setLevelFromEntry(levelText, '.');
            game.startOrResume();
            ++hour.games;
            // A new game gets a full interval before its first tick, whatever was left of the old
            // one.
            nextTick = now + tickInterval;
        }
        // One event is played per pass. At equal times a key goes before a tick and a tick before
        // a frame; the loser keeps its due time and is taken in a following pass.
        now = std::min({nextTick, nextFrame, static_cast<std::uint32_t>(nextKey)});
        if (now == static_cast<std::uint32_t>(nextKey)) {
            game.KeyDown(keys[random() % std::size(keys)]);
            ++hour.keys;
            // Kept as a fraction and cut to whole milliseconds only for comparing, so rounding
            // does not add up over the hour.
            nextKey += keyGap(random);
        } else if (now == nextTick) {
            game.BoardTick();
            ++hour.ticks;
            nextTick += tickInterval;
        } else {
            game.CheckVictory();
            nextFrame += FrameInterval;
        }
    }
    game.saveResult();
    hour.replay = host.replay;
    hour.recordingBytes = game.recording().bytesHeld();
    return hour;
}

} // namespace plimtok::bench
