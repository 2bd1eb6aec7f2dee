#!/usr/bin/env bash
# Installs what is missing, builds PLIMTOK and runs every test: the main
# build, the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a one-minute fuzzing run of every target.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh test
jobs=$(nproc)
stage_start=$SECONDS
timings=()
stage_done() {
    timings+=("$1: $((SECONDS - stage_start)) s")
    stage_start=$SECONDS
}

# The main build: warnings are errors, every test through CTest.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIMTOK_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
stage_done "main build and tests"

# The sanitizer build runs the same suite. Any report fails its test: the
# sanitizers stop the program at the first one, and LeakSanitizer checks
# every process at exit, the children the tests start included. Leaks inside
# the libraries beneath Qt are listed, each with its reason, in the
# suppression file; none of ours may be.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIMTOK_WERROR=ON \
    -DPLIMTOK_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/faults/lsan-qt.supp:print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
stage_done "sanitizer build and tests"

# The fuzzers, built with clang, each for its share of a minute.
# shellcheck source=fuzz/targets.sh
. fuzz/targets.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLIMTOK_FUZZ=ON -DPLIMTOK_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target "${fuzz_targets[@]}"
fuzz/run-smoke.sh build-fuzz 60
stage_done "fuzzing"

printf '%s\n' "${timings[@]}"
