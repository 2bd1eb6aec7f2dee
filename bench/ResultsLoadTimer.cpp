// SPDX-License-Identifier: GPL-3.0-or-later
// How long the results window's reader takes on one file, with no window:
//
//   ResultsLoadTimer FILE [RUNS]
//
// prints the milliseconds of each read (file to finished table) and the
// number of results, for profiling the reader on its own.
#include "ResultsFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ResultsLoadTimer FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const plimtok::LoadedResults loaded = plimtok::loadResultsFile(argv[1]);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (!loaded.table) {
            std::fprintf(stderr, "%s\n", loaded.readerError.c_str());
            return 1;
        }
        std::printf("%.1f ms, %zu results\n", took.count(), loaded.table->results().size());
    }
    return 0;
}
