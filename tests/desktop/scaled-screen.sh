#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a screen scaled by 2 (QT_SCALE_FACTOR=2) the window keeps its layout in
# logical pixels, and the title and the board's cells are enlarged by
# nearest-neighbour sampling: every picture pixel becomes a 2 x 2 square of
# exactly its colour, with no blur. Skips only where Xvfb cannot start.
#
#   PLIMTOK_BINARY, PLIMTOK_SCREEN_CHECK, PLIMTOK_SOURCE_DIR as for
#   play-in-a-real-window.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${PLIMTOK_BINARY:?}" "${PLIMTOK_SCREEN_CHECK:?}" "${PLIMTOK_SOURCE_DIR:?}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-scaled.XXXXXX")
assets=$PLIMTOK_SOURCE_DIR/assets
title=$PLIMTOK_SOURCE_DIR/resources/title.bmp
# shellcheck source=xsession.sh
. "$here/xsession.sh"

start_display 2560x1600
game=$scratch/game
mkdir "$game"
cp "$assets"/*.bmp "$game"/
: >"$game/Rating.dat"

step "unscaled: where the board lies"
scale=1
# shellcheck source=gamewindow.sh
. "$here/gamewindow.sh"
start_game "$game" QT_SCALE_FACTOR=1
shot plain
locate_board plain "$title"
plain_x=$board_x plain_y=$board_y
stop_game

step "scaled by 2: the same layout, every pixel doubled"
scale=2
. "$here/gamewindow.sh"
start_game "$game" QT_SCALE_FACTOR=2
size="$(window_field "$win" Width)x$(window_field "$win" Height)"
[ "$size" = 1980x1310 ] || fail "the scaled window is $size, not 1980x1310"
place="$(window_field "$win" 'Absolute upper-left X'),$(window_field "$win" 'Absolute upper-left Y')"
[ "$place" = 50,100 ] || fail "the scaled window is at $place, not 50,100"
shot scaled
locate_board scaled "$title"
[ "$board_x $board_y" = "$((2 * plain_x)) $((2 * plain_y))" ] ||
    fail "the board is at ($board_x, $board_y), not twice ($plain_x, $plain_y)"

step "scaled by 2: the board's cells are crisp"
click_at 184 63
enter_name "Crisp"
wait_until 10 "the piece shows, doubled pixel for pixel" piece_in playing pl.bmp
stars_show() { shot stars && check cells "$scratch/stars.png" "$assets/bon.bmp" "$board_x" "$board_y" 2; }
wait_until 5 "stars show, doubled pixel for pixel" stars_show
stop_game

rm -rf "$scratch"
echo "passed"
