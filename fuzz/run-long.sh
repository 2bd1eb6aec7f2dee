#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long run: every target for a while (ten minutes each by default), one
# after another, growing a working corpus under fuzz/corpus-run/ that git
# ignores and that the next long run starts from. Crash inputs land there too.
# Build first:
#   CC=clang CXX=clang++ cmake --preset fuzz
#   . fuzz/targets.sh && ninja -C build-fuzz "${fuzz_targets[@]}"
# then:
#   fuzz/run-long.sh [SECONDS_PER_TARGET] [BUILD_DIR]     (600, build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=${2:-build-fuzz}
jobs=$(nproc)

# shellcheck source=targets.sh
. fuzz/targets.sh
failed=0
for target in "${fuzz_targets[@]}"; do
    work="fuzz/corpus-run/$target"
    mkdir -p "$work"
    options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
             -fork="$jobs" -ignore_crashes=0 -artifact_prefix="$work/")
    case $target in
        Rating*) options+=(-max_len=65536 -dict=fuzz/rtf.dict) ;;
        LevelEntryFuzzer) options+=(-max_len=256) ;;
        UploadFuzzer) options+=(-max_len=8192) ;;
    esac
    seeds=("fuzz/corpus/$target")
    if [ -d "fuzz/regressions/$target" ]; then seeds+=("fuzz/regressions/$target"); fi
    echo "== $target, $seconds s on $jobs cores"
    if "$build/fuzz/$target" "${options[@]}" "$work" "${seeds[@]}" >"$work.log" 2>&1; then
        grep -E '^#[0-9]+: ' "$work.log" | tail -1
    else
        failed=1
        echo "$target found a fault: see $work.log and the crash-* input in $work" >&2
        grep -E '^(==[0-9]+==|SUMMARY)' "$work.log" | head -20 >&2 || true
    fi
done
exit $failed
