#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `./run.sh --results` in a fresh copy of the source tree builds the results
# program and runs it on the game folder's "Rating.dat": with --tsv it prints
# the table's header and exits 0, so the build, the launcher and the path to
# the program are all exercised without a window to close.
#
#   PLIMTOK_SOURCE_DIR    the source tree; its tracked files are copied
#   PLIMTOK_BUILD_JOBS    passed on to run.sh (default: 3)
set -euo pipefail
: "${PLIMTOK_SOURCE_DIR:?}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-run-results.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The files a clone holds, as they stand in the working tree.
mkdir "$scratch/clone" "$scratch/home"
git -C "$PLIMTOK_SOURCE_DIR" ls-files -z --cached --others --exclude-standard |
    (cd "$PLIMTOK_SOURCE_DIR" && xargs -0 cp --parents -t "$scratch/clone" 2>/dev/null || true)
test -x "$scratch/clone/run.sh"

# A player's environment: none of the variables the tests point at the
# build tree's programs.
unset PLIMTOK_BINARY PLIMTOK_RESULTS_BINARY PLIMTOK_PICTURES PLIMTOK_HOME
status=0
output=$(cd "$scratch/clone" &&
    HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data QT_QPA_PLATFORM=offscreen \
    PLIMTOK_BUILD_JOBS=${PLIMTOK_BUILD_JOBS:-3} ./run.sh --results --tsv 2>"$scratch/stderr") ||
    status=$?
if [ "$status" -ne 0 ]; then
    echo "WRONG: ./run.sh --results --tsv exited $status" >&2
    tail -20 "$scratch/stderr" >&2
    exit 1
fi
# The build's own lines come first; the table's header follows them.
if ! printf '%s\n' "$output" | grep -q $'^Вид\tИмя\t'; then
    echo "WRONG: no table header among what was printed:" >&2
    printf '%s\n' "$output" | tail -5 >&2
    exit 1
fi
test -x "$scratch/clone/build-release/results/plimtok-results" ||
    { echo "WRONG: the copy's own results program was not built" >&2; exit 1; }
test -f "$scratch/home/data/plimtok/Rating.dat" ||
    { echo "WRONG: the game folder was not prepared" >&2; exit 1; }
echo "./run.sh --results built and ran plimtok-results"
