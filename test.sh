#!/usr/bin/env bash
# Installs what is missing, builds PLIMTOK and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh test
jobs=$(nproc)

# The main build: warnings are errors, every test through CTest.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIMTOK_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
