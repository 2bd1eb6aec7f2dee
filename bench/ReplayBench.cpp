// SPDX-License-Identifier: GPL-3.0-or-later
// Checking the replay of an hour of play, and what such a replay weighs on
// disk and in memory, and refusing a replay that asks for more ticks than
// any game plays: ReplayBench --benchmark_counters_tabular=true
#include "GameRecording.h"
#include "HourOfPlay.h"
#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "RulesVersion.h"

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

// A replay of 110 bytes or so whose records ask for 100,000,000 board
// ticks: refused before a tick is played.
void refuseATickFlood(benchmark::State& run) {
    std::string records(
        1, static_cast<char>(static_cast<std::uint8_t>(plimtok::RecordKind::Ticks) << 5 |
                             plimtok::LongRunSmall));
    plimtok::appendVarint(records, 0);
    plimtok::appendVarint(records, 100'000'000);
    records.push_back(
        static_cast<char>(static_cast<std::uint8_t>(plimtok::RecordKind::Answer) << 5 |
                          static_cast<std::uint8_t>(plimtok::BoxAnswer::Saved)));
    plimtok::appendVarint(records, 1);
    plimtok::ReplayFile replay;
    replay.rulesVersion = plimtok::RulesVersion;
    replay.line = "Имя:bench Дата:15.12.2026 23:00:00 не прошел, не жулил! Счет:0 Сложность:99";
    replay.records = records;
    const std::string bytes = plimtok::encodeReplay(replay);
    if (plimtok::checkReplay(replay.line, bytes).status != plimtok::ReplayStatus::Mismatch)
        throw std::logic_error("the flood of ticks was not refused");
    for ([[maybe_unused]] auto _ : run)
        benchmark::DoNotOptimize(plimtok::checkReplay(replay.line, bytes));
    run.counters["fileBytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(refuseATickFlood)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
