// SPDX-License-Identifier: GPL-3.0-or-later
// One board tick at level 7, where 7 draws in 10 are enemies.
#include "GameInPlay.h"
#include "NullHost.h"

#include <benchmark/benchmark.h>

namespace {

void boardTickAtLevel7(benchmark::State& run) {
    plimtok::test::NullHost host;
    plimtok::Game game(host);
    plimtok::bench::playInto(game, 7, 40);
    for ([[maybe_unused]] auto _ : run) {
        plimtok::bench::tickWithoutEnd(game);
        benchmark::DoNotOptimize(game.state.Board.data());
    }
}
BENCHMARK(boardTickAtLevel7);

} // namespace

BENCHMARK_MAIN();
