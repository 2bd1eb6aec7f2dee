#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# PLIMTOK natively on Wayland: the game on Qt's wayland platform under a
# headless weston, with pictures of the compositor's output taken by
# weston-screenshooter. Checks that Qt says nothing on standard error, that
# the window is 990 x 655 as the compositor shows it (the program draws the
# title bar itself under weston: the game its own, with the close box alone,
# where Qt's would add minimize and maximize), that the board shows the
# title picture pixel for pixel, and that the menus and the name dialog
# open. Headless weston takes no keys or clicks from outside, so the title
# bar is looked at and the menus and the dialog are opened from inside the
# game's process (plimtok_wayland_drive).
# A Wayland client cannot choose where its window goes: the place (25, 50)
# holds under X11 only and is not checked here. Skips (77) only where weston
# or Qt's wayland platform is not installed.
#
#   PLIMTOK_BINARY          the game
#   PLIMTOK_WAYLAND_DRIVE   the game's window driven from inside (WaylandDrive.cpp)
#   PLIMTOK_SCREEN_CHECK    the screenshot checks (ScreenCheck.cpp)
#   PLIMTOK_SOURCE_DIR      the source tree, for the pictures
set -euo pipefail
: "${PLIMTOK_BINARY:?}" "${PLIMTOK_WAYLAND_DRIVE:?}" "${PLIMTOK_SCREEN_CHECK:?}" "${PLIMTOK_SOURCE_DIR:?}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-wayland.XXXXXX")
weston_pid=
game_pid=

step() { echo "-- $*"; }
stop() {
    for pid in "$game_pid" "$weston_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}
trap stop EXIT
fail() {
    echo "FAILED: $*" >&2
    echo "pictures and logs are kept in $scratch" >&2
    exit 1
}
skip() {
    echo "SKIPPED: $*"
    stop
    rm -rf "$scratch"
    exit 77
}

command -v weston >/dev/null || skip "weston is not installed (tools/install-deps.sh test)"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is not installed"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so" >/dev/null ||
    skip "Qt's wayland platform is not installed (qt6-wayland)"

# A compositor of our own: its own runtime folder and socket, a plain
# background and no panel, so the one window is all that differs.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=plimtok-$$-$RANDOM
cat >"$scratch/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
INI
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
    --socket="$socket" --debug --config="$scratch/weston.ini" >"$scratch/weston.log" 2>&1 &
weston_pid=$!
deadline=$((SECONDS + 20))
until [ -S "$XDG_RUNTIME_DIR/$socket" ]; do
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at once: $(tail -n 3 "$scratch/weston.log")"
    [ "$SECONDS" -lt "$deadline" ] || fail "weston's socket: not within 20 s"
    sleep 0.05
done
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
# Headless weston has no seat; Qt 6.4's Wayland text input then crashes at
# the first text cursor (in the name dialog). A desktop always has a seat.
export QT_IM_MODULE=compose
step "headless weston on $socket"

game=$scratch/game
mkdir "$game"
cp "$PLIMTOK_SOURCE_DIR"/assets/*.bmp "$game"/
: >"$game/Rating.dat"

# A picture of the whole output, as the compositor shows it.
shot() { # NAME
    rm -f "$scratch"/wayland-screenshot-*.png
    (cd "$scratch" && timeout 10 weston-screenshooter >/dev/null 2>&1) || return 1
    mv "$scratch"/wayland-screenshot-*.png "$scratch/$1.png" 2>/dev/null
}
check() { timeout 20 "$PLIMTOK_SCREEN_CHECK" "$@"; }

step "the game starts natively; its window shows the title over the board"
(cd "$game" && exec "$PLIMTOK_BINARY") >"$scratch/game.out" 2>"$scratch/game.err" &
game_pid=$!
deadline=$((SECONDS + 30))
# The window is all that is not the background, once it shows.
until shot title && window=$(check bounds "$scratch/title.png" 2>/dev/null); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended: $(cat "$scratch/game.err")"
    [ "$SECONDS" -lt "$deadline" ] || fail "the window shows: not within 30 s"
    sleep 0.2
done
read -r x y width height <<<"$window"
# Its client area starts within Qt's left border; the board 80 pixels in.
until board=$(check title-on-screen "$scratch/title.png" \
    "$PLIMTOK_SOURCE_DIR/resources/title.bmp" "$x" $((x + 20)) 2>/dev/null); do
    [ "$SECONDS" -lt "$deadline" ] || fail "the title picture on the board: not within 30 s"
    sleep 0.2
    shot title && read -r x y width height < <(check bounds "$scratch/title.png")
done
read -r board_x board_y <<<"$board"
step "the window at ($x, $y), $width x $height; the board at ($board_x, $board_y)"
[ "$width $height" = "990 655" ] || fail "the window is $width x $height, not 990 x 655"
# The board lies right of the status column, inside the window.
if [ $((board_x - x)) -lt 80 ] || [ $((board_x + 900)) -gt $((x + width)) ] ||
    [ $((board_y + 600)) -gt $((y + height)) ]; then
    fail "the board at ($board_x, $board_y) is not inside the window"
fi
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
[ ! -s "$scratch/game.err" ] || fail "the game wrote to standard error: $(cat "$scratch/game.err")"

step "the menus and the name dialog open"
status=0
# Under AddressSanitizer the driver's exit is not checked for leaks: Qt's
# Wayland plugin probes EGL, which loads Mesa's software driver, and Mesa
# leaves 128 bytes behind and unloads the driver before the process ends, so
# no suppression can name the leak. Every memory error is still caught, and
# the windows' own code is checked for leaks by the headless window tests.
drive_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:detect_leaks=0}
(cd "$game" && ASAN_OPTIONS=$drive_asan exec timeout 60 "$PLIMTOK_WAYLAND_DRIVE") \
    >"$scratch/drive.out" 2>"$scratch/drive.err" || status=$?
sed 's/^/   /' "$scratch/drive.out"
[ "$status" -eq 0 ] || fail "driving the window ended with status $status: $(cat "$scratch/drive.err")"
[ ! -s "$scratch/drive.err" ] || fail "Qt wrote to standard error: $(cat "$scratch/drive.err")"

rm -rf "$scratch"
echo "passed"
