#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a screen scaled by 2 (QT_SCALE_FACTOR=2) the window keeps its layout in
# logical pixels, and the title and the board's cells are enlarged by
# nearest-neighbour sampling: every picture pixel becomes a 2 x 2 square of
# exactly its colour, with no blur. Then as a player's desktop scales, under
# openbox and through Xft.dpi as well as QT_SCALE_FACTOR: at 2x on
# 2560 x 1600 the frame lands on (50, 100), 1980 wide; at 2x on 1920 x 1080,
# where the doubled window would not fit, it shows at 1.5x, inside the
# screen, and the results window (PLIMTOK_RESULTS_BINARY, if set) opens
# inside the screen too. Skips only where Xvfb or openbox cannot start.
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
stop_session

# The frame as openbox draws it, on a screen scaled by SETTING.
inside_screen() { # WIDTH HEIGHT
    local x y width height
    read -r x y width height < <(frame_of "$win")
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$1" ] && [ $((y + height)) -le "$2" ]
}
scaled_under_openbox() { # SCREEN SETTING (QT_SCALE_FACTOR=2 or Xft.dpi)
    export PLIMTOK_WINDOW_MANAGER=openbox
    rm -rf "$scratch/runtime"
    start_display "$1"
    start_window_manager
    if [ "$2" = Xft.dpi ]; then
        # As a desktop set to 200 % publishes it for every program.
        timeout 5 xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"
        start_game "$game"
    else
        start_game "$game" "$2"
    fi
}
frame_is() { [ "$(frame_of "$win")" = "$1" ]; }
for setting in Xft.dpi QT_SCALE_FACTOR=2; do
    step "2x by $setting on 2560 x 1600 under openbox: the frame at (50, 100), 1980 wide"
    scaled_under_openbox 2560x1600 "$setting"
    # A window twice 990 x 655 is an even number of pixels tall, and
    # openbox's title bar and border (25 pixels) are odd: 1309 is as near
    # as a window can come.
    holds_within 5 frame_is "50 100 1980 1309" ||
        fail "the outer frame (x y width height) is $(frame_of "$win"), not 50 100 1980 1309"
    shot scaled-openbox
    locate_board scaled-openbox "$title"
    stop_game
    stop_session

    step "2x by $setting on 1920 x 1080 under openbox: shown at 1.5x, inside the screen"
    scaled_under_openbox 1920x1080 "$setting"
    holds_within 5 inside_screen 1920 1080 ||
        fail "the frame (x y width height) $(frame_of "$win") leaves the 1920 x 1080 screen"
    size="$(window_field "$win" Width)x$(window_field "$win" Height)"
    step "  frame $(frame_of "$win"), client $size"
    # 1.5 times the client area's 988 units: the board's 900 are 1350 pixels.
    [ "$(window_field "$win" Width)" -eq 1482 ] || fail "the client area is $size, not 1.5 times 988 wide"
    stop_game
    if [ -n "${PLIMTOK_RESULTS_BINARY:-}" ]; then
        step "  the results window opens inside the screen"
        scaled_by=()
        [ "$setting" = Xft.dpi ] || scaled_by=("$setting")
        env "${scaled_by[@]}" "$PLIMTOK_RESULTS_BINARY" "$game/Rating.dat" >>"$scratch/game.log" 2>&1 &
        game_pid=$!
        win=$(poll 20 "the results window opens" window_named "PLIMTOK: рейтинг")
        holds_within 5 inside_screen 1920 1080 ||
            fail "the results window's frame $(frame_of "$win") leaves the 1920 x 1080 screen"
        step "  its frame $(frame_of "$win")"
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
    stop_session
done

rm -rf "$scratch"
echo "passed"
