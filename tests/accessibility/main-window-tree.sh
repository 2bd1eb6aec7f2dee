#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window as a screen reader reads it, through AT-SPI on a virtual
# display: the start arrow is a named push button whose press action starts
# a game (asking the name in a dialog whose field is named by its prompt)
# and resumes a paused one; the pictures and every status field are named,
# the fields by their captions, and none of them takes the focus or can be
# edited. Prints the
# window's tree. Skips only where Xvfb, D-Bus or AT-SPI cannot start.
#
#   PLIMTOK_BINARY, PLIMTOK_SOURCE_DIR  the game and its source tree
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=$here/../desktop
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-a11y.XXXXXX")
# shellcheck source=atspi-session.sh
. "$here/atspi-session.sh"
: "${PLIMTOK_BINARY:?}" "${PLIMTOK_SOURCE_DIR:?}"
# shellcheck source=../desktop/xsession.sh
. "$desktop/xsession.sh"
trap 'stop_session; stop_atspi' EXIT

start_display 1280x1024
start_atspi
game=$scratch/game
mkdir "$game"
cp "$PLIMTOK_SOURCE_DIR"/assets/*.bmp "$game"/
: >"$game/Rating.dat"
(cd "$game" && exec "$PLIMTOK_BINARY") >"$scratch/game.log" 2>&1 &
game_pid=$!

step "the main window's tree"
atspi_check tree plimtok || fail "the tree cannot be read"
step "every control is named; the arrow is a push button; the fields are read only"
atspi_check main-window plimtok || fail "the main window's tree"
step "the arrow's press action starts and resumes a game"
atspi_check press-arrow plimtok "Screen Reader" || fail "pressing the arrow by its action"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended: $(cat "$scratch/game.log")"

rm -rf "$scratch"
echo "passed"
