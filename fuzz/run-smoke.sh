#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A short fuzzing run of every target, for ./test.sh: each fuzzer starts from
# its seeds and saved crash inputs and runs for the seconds given, as many
# side by side as the machine has cores. The seeds in git are not touched;
# what a run finds goes to BUILD/fuzz-findings.
#   fuzz/run-smoke.sh [BUILD_DIR] [SECONDS_EACH]     (build-fuzz, 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-15}

# shellcheck source=targets.sh
. fuzz/targets.sh
findings="$build/fuzz-findings"
rm -rf "$findings"
mkdir -p "$findings"

# fuzz TARGET: runs one fuzzer, prints one line, fails on a finding.
fuzz() {
    local target=$1
    local work="$findings/$target"
    mkdir -p "$work/corpus"
    for seeds in "fuzz/corpus/$target" "fuzz/regressions/$target"; do
        if [ -d "$seeds" ]; then cp -r "$seeds/." "$work/corpus/"; fi
    done
    local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
                   -artifact_prefix="$work/")
    case $target in
        Rating*) options+=(-max_len=16384 -dict=fuzz/rtf.dict) ;;
        LevelEntryFuzzer) options+=(-max_len=256) ;;
        # Room for a few minutes' replay and its two headers.
        UploadFuzzer) options+=(-max_len=8192) ;;
    esac
    if "$build/fuzz/$target" "${options[@]}" "$work/corpus" >"$work/log" 2>&1; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        echo "$target: ${runs:-?} executions in ${seconds} s, no finding"
    else
        echo "$target: FAILED; the input and the log are in $work:" >&2
        grep -E '^(==[0-9]+==|SUMMARY|    #[0-9])' "$work/log" | head -30 >&2 || tail -30 "$work/log" >&2
        return 1
    fi
}

failed=0
running=0
for target in "${fuzz_targets[@]}"; do
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
