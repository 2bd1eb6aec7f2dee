// SPDX-License-Identifier: GPL-3.0-or-later
// Seeking in the watcher's timeline: to the end of an hour's replay from its
// start, and back from the end to just before it, which plays the rules again
// from the start. The board drawn after the seek is one frame (FrameBench).
//   WatchSeekBench --benchmark_counters_tabular=true
#include "HourOfPlay.h"
#include "ReplayPlayback.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
