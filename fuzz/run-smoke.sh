#!/usr/bin/env bash
# A short fuzzing run of every target, for ./test.sh: each fuzzer starts from
# its seeds and saved crash inputs and runs for its share of the time. The
# seeds in git are not touched; what a run finds goes to BUILD/fuzz-findings.
#   fuzz/run-smoke.sh [BUILD_DIR] [SECONDS_IN_ALL]     (build-fuzz, 60)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}

# shellcheck source=targets.sh
. fuzz/targets.sh
share=$(( seconds / ${#fuzz_targets[@]} ))
findings="$build/fuzz-findings"
rm -rf "$findings"
mkdir -p "$findings"
failed=0

for target in "${fuzz_targets[@]}"; do
    work="$findings/$target"
    mkdir -p "$work/corpus"
    for seeds in "fuzz/corpus/$target" "fuzz/regressions/$target"; do
        if [ -d "$seeds" ]; then cp -r "$seeds/." "$work/corpus/"; fi
    done
    options=(-max_total_time="$share" -timeout=10 -print_final_stats=1
             -artifact_prefix="$work/")
    case $target in
        Rating*) options+=(-max_len=16384 -dict=fuzz/rtf.dict) ;;
        LevelEntryFuzzer) options+=(-max_len=256) ;;
    esac
    if "$build/fuzz/$target" "${options[@]}" "$work/corpus" >"$work/log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        echo "$target: ${runs:-?} executions in ${share} s, no finding"
    else
        failed=1
        echo "$target: FAILED; the input and the log are in $work:" >&2
        grep -E '^(==[0-9]+==|SUMMARY|    #[0-9])' "$work/log" | head -30 >&2 || tail -30 "$work/log" >&2
    fi
done
exit $failed
