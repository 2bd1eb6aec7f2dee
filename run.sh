#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds PLIMTOK and starts it in the player's game
# folder (~/.local/share/plimtok), which holds the pictures and "Rating.dat".
#   ./run.sh server [OPTION...]  builds and starts the results server instead,
#                                on SQLite in that folder, on 127.0.0.1:8080
#                                (see docs/server.md; options as plimtok-server's)
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = server ]; then
    shift
    tools/install-deps.sh run
    tools/configure.sh build-release -S . -DCMAKE_BUILD_TYPE=Release -DPLIMTOK_TESTS=OFF
    ninja -C build-release plimtok-server
    # Root's own folder would be no player's: as root, name the user to serve as
    # (--user NAME) and the database it may write (--database sqlite:PATH).
    exec build-release/server/plimtok-server --listen 127.0.0.1:8080 \
        --database "sqlite:${XDG_DATA_HOME:-$HOME/.local/share}/plimtok/server.sqlite" "$@"
fi

# Before anything is installed or built: without a display it would all be
# for nothing.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "PLIMTOK needs a display and none was found: run it from a desktop session, or under a virtual display with: xvfb-run ./run.sh" >&2
    exit 1
fi

tools/install-deps.sh run
tools/configure.sh build-release -S . -DCMAKE_BUILD_TYPE=Release -DPLIMTOK_TESTS=OFF
ninja -C build-release plimtok

PLIMTOK_PICTURES="$PWD/assets" PLIMTOK_BINARY="$PWD/build-release/app/plimtok" \
    exec packaging/plimtok-launcher "$@"
