#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a build directory for Ninja, quietly:
#   tools/configure.sh BUILD_DIR CMAKE_ARGUMENTS...
# CMake refuses to change the generator of a configured directory, so one
# configured for another generator (as Make builds left them) starts afresh.
set -euo pipefail
build=$1
shift
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -B "$build" -G Ninja "$@" >/dev/null
