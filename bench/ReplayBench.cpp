// SPDX-License-Identifier: GPL-3.0-or-later
// Checking the replay of an hour of play, and what such a replay weighs on
// disk and in memory: ReplayBench --benchmark_counters_tabular=true
#include "HourOfPlay.h"
#include "ReplayCheck.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Arguments: the level, and keys per ten seconds.
void checkAnHour(benchmark::State& run) {
    const auto level = static_cast<std::uint8_t>(run.range(0));
    const plimtok::bench::HourOfPlay hour =
        plimtok::bench::playAnHour(level, static_cast<double>(run.range(1)) / 10.0);
    const std::string bytes = plimtok::encodeReplay(hour.replay);
    const plimtok::ReplayCheck check = plimtok::checkReplay(hour.replay.line, bytes);
    if (check.status != plimtok::ReplayStatus::Checked)
        throw std::logic_error("the hour's replay does not check: " + check.reason);
    for ([[maybe_unused]] auto _ : run)
        benchmark::DoNotOptimize(plimtok::checkReplay(hour.replay.line, bytes));
    run.counters["fileBytes"] = static_cast<double>(bytes.size());
    run.counters["memoryBytes"] = static_cast<double>(hour.recordingBytes);
    run.counters["ticks"] = static_cast<double>(hour.ticks);
    run.counters["keys"] = static_cast<double>(hour.keys);
    run.counters["games"] = static_cast<double>(hour.games);
}
BENCHMARK(checkAnHour)
    ->ArgsProduct({{1, 30, 50, 70}, {30, 100}})
    ->Args({99, 30})
    ->Args({99, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
