// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayedReplay.h"

#include "Game.h"
#include "NullHost.h"
#include "RatingLine.h"
#include "ReplayFile.h"
#include "ReplayWriting.h"

#include <algorithm>
#include <random>

namespace plimtok::test {

namespace {

// The window of the play: it types the plan's name and keeps the replay of
// its save.
class SavingHost : public NullHost {
  public:
    explicit SavingHost(const PlayPlan& plan) : plan_(plan) {}
    Game game{*this};
    std::string replayBytes;
    void askPlayerName() override { game.state.PlayerName = plan_.name; }
    void saveRating() override {
        const GameState& state = game.state;
        const std::string line =
            formatRatingLine({state.PlayerName, plan_.dateText,
                              state.PassMark == texts::PassMarkPassed, state.Score, state.Level});
        replayBytes = encodeReplay(replayOfSave(game, line));
    }

  private:
    const PlayPlan& plan_;
};

// The window redraws, and with it checks for a victory, every 51 ms.
constexpr std::uint32_t FrameInterval = 51;

} // namespace

std::string playedReplay(const PlayPlan& plan) {
    SavingHost host(plan);
    Game& game = host.game;
    std::uint32_t now = 0;
    game.recording().setClock([&now] { return now; });
    std::mt19937 random(plan.seed);
    std::exponential_distribution<double> keyGap(plan.keysPerSecond / 1000.0);
    const std::string levelText = std::to_string(plan.level);

    game.setLevelFromEntry(levelText, '.');
    const std::uint32_t tickInterval = Game::tickIntervalForLevel(plan.level);
    std::uint32_t nextTick = tickInterval;
    std::uint32_t nextFrame = FrameInterval;
    double nextKey = keyGap(random);
    while (now < plan.milliseconds) {
        if (game.state.GameOver) {
            // Only a won game raises the level: the player types it back.
            if (game.state.Level != plan.level)
                game.setLevelFromEntry(levelText, '.');
            game.startOrResume();
            nextTick = now + tickInterval;
        }
        now = std::min({nextTick, nextFrame, static_cast<std::uint32_t>(nextKey)});
        if (now == static_cast<std::uint32_t>(nextKey)) {
            game.KeyDown(RecordedKeys[random() % std::size(RecordedKeys)]);
            nextKey += keyGap(random);
        } else if (now == nextTick) {
            game.BoardTick();
            nextTick += tickInterval;
        } else {
            game.CheckVictory();
            nextFrame += FrameInterval;
        }
    }
    game.saveResult();
    return host.replayBytes;
}

} // namespace plimtok::test
