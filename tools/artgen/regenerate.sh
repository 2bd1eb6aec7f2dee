#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the art generator and redraws every picture in assets/ and resources/.
#   tools/artgen/regenerate.sh [build-dir]
# Needs cmake, ninja-build, a C++20 compiler, qt6-base-dev and fonts-dejavu-core.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-art/artgen}

"$root/tools/configure.sh" "$build" -S "$here" -DCMAKE_BUILD_TYPE=Release
ninja -C "$build"
QT_QPA_PLATFORM=offscreen "$build/artgen" "$root/assets" "$root/resources"
echo "Pictures written to $root/assets and $root/resources"
