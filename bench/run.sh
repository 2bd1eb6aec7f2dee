#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds PLIMTOK and its benchmarks in release mode (in build-bench/), then
# measures everything several times on the display DISPLAY names, or on a
# virtual X display of its own when DISPLAY is not set, and
# prints one table: each figure, its target, the median of the runs and PASS
# or FAIL. Exits non-zero when a figure is out of its target.
#
#   bench/run.sh [--runs N] [--startups N] [--cpu-runs N] [--cpu-seconds S]
#                [--memory-runs N] [--frames N] [--results-runs N]
#                [--only game|results]
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$source_dir/build-bench

if [ "${1:-}" = --only ] && [ "${2:-}" = server ]; then exec bench/server-bench.sh "${@:3}"; fi
tools/install-deps.sh bench
if ! command -v python3 >/dev/null; then
    echo "Installing: python3"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3 >/dev/null
fi

echo "Building in $build_dir" >&2
tools/configure.sh "$build_dir" -S . -DCMAKE_BUILD_TYPE=Release -DPLIMTOK_BENCH=ON
ninja -C "$build_dir" -j"$(nproc)" plimtok FrameBench TickBench RatingBench \
    BareWindow GameDriver FirstPaintTimer FirstPaintProbe ResultsDriver ResultsLoadTimer \
    plimtok-results WatchSeekBench >/dev/null

# The caller's display when DISPLAY is set; else a virtual X display of our
# own, with MIT-SHM as a desktop has: Xvfb picks a free display number and
# tells it through descriptor 3; -noreset, or it would reset, and drop a
# program connecting meanwhile, each time the last one leaves.
if [ -z "${DISPLAY:-}" ]; then
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n1 "$display_file")"
fi
echo "Measuring on display $DISPLAY with $(nproc) cores" >&2

python3 bench/figures.py --source "$source_dir" --build "$build_dir" "$@"
