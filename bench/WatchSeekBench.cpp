// SPDX-License-Identifier: GPL-3.0-or-later
// Seeking in the watcher's timeline: to the end of an hour's replay from its
// start, and back from the end to just before it, which plays the rules again
// from the start. The board drawn after the seek is one frame (FrameBench).
// And how long a 25-minute session, 12 minutes of it waiting, takes to watch
// at ×16 skipping the waits, on the watcher's own clock (realSeconds).
//   WatchSeekBench --benchmark_counters_tabular=true
#include "Game.h"
#include "HourOfPlay.h"
#include "NullHost.h"
#include "ReplayPlayback.h"
#include "WatchPace.h"

#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>

namespace {

// Keys at three a second on average, as a busy player presses them.
constexpr double KeysPerSecond = 3;

plimtok::bench::HourOfPlay hourAt(std::uint8_t level) {
    plimtok::bench::HourOfPlay hour = plimtok::bench::playAnHour(level, KeysPerSecond);
    plimtok::ReplayPlayback check(hour.replay.records);
    check.seek(3'600'000 + 60'000);
    if (!check.finished() || !check.run().save())
        throw std::logic_error("the hour's replay does not play to its save: " +
                               check.run().divergence());
    return hour;
}

// Argument: the level.
void seekToTheEndOfAnHour(benchmark::State& run) {
    const plimtok::bench::HourOfPlay hour = hourAt(static_cast<std::uint8_t>(run.range(0)));
    for ([[maybe_unused]] auto _ : run) {
        plimtok::ReplayPlayback playback(hour.replay.records);
        playback.seek(3'600'000);
        benchmark::DoNotOptimize(playback.scene());
    }
    run.counters["ticks"] = static_cast<double>(hour.ticks);
}
BENCHMARK(seekToTheEndOfAnHour)->Arg(70)->Arg(99)->Unit(benchmark::kMillisecond);

void seekBackFromTheEndOfAnHour(benchmark::State& run) {
    const plimtok::bench::HourOfPlay hour = hourAt(static_cast<std::uint8_t>(run.range(0)));
    plimtok::ReplayPlayback playback(hour.replay.records);
    for ([[maybe_unused]] auto _ : run) {
        run.PauseTiming();
        playback.seek(3'600'000);
        run.ResumeTiming();
        playback.seek(3'600'000 - 5000);
        benchmark::DoNotOptimize(playback.scene());
    }
    run.counters["ticks"] = static_cast<double>(hour.ticks);
}
BENCHMARK(seekBackFromTheEndOfAnHour)->Arg(70)->Arg(99)->Unit(benchmark::kMillisecond);

// Games of the first level, keys at random moments, each loss's box open
// 3 s and the title 40 s after it, the name dialog 20 s at the start, saved
// after 25 minutes.
class WaitingSession : public plimtok::test::NullHost {
  public:
    plimtok::Game game{*this};
    std::uint32_t now = 2000;
    std::uint32_t waitedMs = 0;
    int games = 0;

    WaitingSession() {
        game.recording().setClock([this] { return now; });
        // NOLINTNEXTLINE(bugprone-random-generator-seed): the same session each run
        std::mt19937 random(11);
        game.startOrResume();
        ++games;
        while (now < 25 * 60'000) {
            now += 992;
            game.BoardTick();
            if (random() % 3 == 0) {
                now += 96;
                game.KeyDown(37 + static_cast<int>(random() % 4));
            }
            if (game.state.GameOver) {
                wait(40'000);
                game.startOrResume();
                ++games;
            }
        }
        game.saveResult();
    }
    void wait(std::uint32_t ms) {
        now += ms;
        waitedMs += ms;
    }
    void askPlayerName() override {
        wait(20'000);
        game.state.PlayerName = "bench";
    }
    void showMessage(const std::string&) override { wait(3000); }
};

// The watcher's frames, 51 ms apart on its own clock, from the start to the end.
double realMsToWatch(const std::string& records, int speed) {
    plimtok::ReplayPlayback playback(records);
    plimtok::WatchPace pace;
    pace.setSpeed(speed);
    std::uint64_t changes = playback.sceneChanges();
    double realMs = 0;
    while (!playback.finished()) {
        if (playback.sceneChanges() != changes) {
            pace.sceneChanged();
            changes = playback.sceneChanges();
        }
        std::optional<double> toNext;
        if (const std::optional<double> next = playback.nextChangeMs())
            toNext = std::max(0.0, *next - playback.positionMs());
        playback.playUntil(playback.positionMs() +
                           pace.advance(51, playback.scene().still(), toNext));
        realMs += 51;
    }
    return realMs;
}

void watchAWaitingSessionAt16(benchmark::State& run) {
    const WaitingSession session;
    const std::string records = session.game.recording().records();
    double realMs = 0;
    for ([[maybe_unused]] auto _ : run)
        realMs = realMsToWatch(records, 16);
    run.counters["realSeconds"] = realMs / 1000;
    run.counters["sessionMinutes"] = session.now / 60'000.0;
    run.counters["waitingMinutes"] = session.waitedMs / 60'000.0;
    run.counters["games"] = session.games;
}
BENCHMARK(watchAWaitingSessionAt16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
