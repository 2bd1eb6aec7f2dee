#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The clang-tidy cache (tools/tidy-cached.py) on a project of two files: a
# clean file is remembered and not checked again; a file with a finding is
# never remembered; removing a NOLINT from a header, a new header found
# before the old one, changing the command or the .clang-tidy checks the
# file again; a corrupt or unwritable cache only
# costs time.
#   tools/tests/tidy-cache-test.sh      (needs clang-tidy-22 and clang++-22)
set -euo pipefail
tool=$(cd "$(dirname "$0")/.." && pwd)/tidy-cached.py
work=$(mktemp -d)
saved=$(mktemp)
trap 'rm -rf "$work" "$saved"' EXIT
cd "$work"
export PLIMTOK_TIDY_CACHE=$work/cache

cat >.clang-tidy <<'YAML'
Checks: '-*,readability-identifier-naming'
CheckOptions:
  readability-identifier-naming.FunctionCase: camelBack
HeaderFilterRegex: '.*'
YAML
mkdir first second
cat >second/Helper.h <<'CPP'
#pragma once
inline int Bad_Name() { return 1; } // NOLINT(readability-identifier-naming)
CPP
cat >clean.cpp <<'CPP'
#include "Helper.h"
int cleanOne() { return Bad_Name(); }
CPP
cat >finding.cpp <<'CPP'
int Another_Bad() { return 2; }
CPP
database() {
    python3 - "$work" "$1" <<'PYTHON'
import json, sys
work, flag = sys.argv[1], sys.argv[2]
json.dump([{"directory": work, "file": f"{work}/{name}",
            "command": f"clang++ {flag} -Ifirst -Isecond -std=c++20 -c {work}/{name} -o {name}.o"}
           for name in ("clean.cpp", "finding.cpp")], open(f"{work}/compile_commands.json", "w"))
PYTHON
}
database -DONE

failures=0
# expect STATUS CACHED FILE...: the run's exit status and how many files came from the cache.
expect() {
    local status=$1 cached=$2 got=0 report
    shift 2
    report=$("$tool" "$work" --jobs 2 "$@" 2>&1 >/dev/null) || got=$?
    if [ "$got" -ne "$status" ] || [[ $report != *", $cached clean from the cache"* ]]; then
        echo "FAIL ($*): wanted status $status and $cached from the cache, got $got: $report" >&2
        failures=$((failures + 1))
    fi
}

expect 0 0 clean.cpp                   # checked, then remembered
expect 0 1 clean.cpp                   # from the cache
expect 1 0 finding.cpp                 # a finding fails ...
expect 1 0 finding.cpp                 # ... and is checked again every time
expect 1 1 clean.cpp finding.cpp
cp second/Helper.h "$saved" # kept outside the searched folders
sed 's| // NOLINT.*||' "$saved" >second/Helper.h # NOLINT removed, in place: a finding
expect 1 0 clean.cpp
cat "$saved" >second/Helper.h
expect 0 1 clean.cpp                   # the same text again: the same key
sed 's| // NOLINT.*||' "$saved" >first/Helper.h # a header found first now
expect 1 0 clean.cpp
rm first/Helper.h
expect 0 1 clean.cpp
database -DTWO
expect 0 0 clean.cpp                   # another command
sed -i 's/camelBack/CamelCase/' .clang-tidy
expect 1 0 clean.cpp                   # other checks: cleanOne is now a finding
sed -i 's/CamelCase/camelBack/' .clang-tidy
expect 0 1 clean.cpp
for entry in cache/*; do echo corrupt >"$entry"; done
expect 0 0 clean.cpp                   # a corrupt entry is a miss ...
expect 0 1 clean.cpp                   # ... and is written again
rm -rf cache
echo "not a folder" >cache
expect 0 0 clean.cpp                   # a cache that cannot be written: checked every time
expect 0 0 clean.cpp
[ "$failures" -eq 0 ] && echo "tidy cache: all cases pass"
exit "$failures"
