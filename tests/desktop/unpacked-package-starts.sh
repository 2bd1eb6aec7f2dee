#!/usr/bin/env bash
# Starts the game from the unpacked Debian package (debian-package.sh) as
# the desktop entry does, through its launcher, on a virtual display: the
# launcher prepares the player's folder and the window opens there with the
# title picture; then "Выход" closes it. Skips only where Xvfb cannot start.
#
#   PLIMTOK_DEB            the package debian-package.sh checked; without it
#                          this skips (77)
#   PLIMTOK_PACKAGE_DIR    where debian-package.sh unpacked the package
#   PLIMTOK_SCREEN_CHECK, PLIMTOK_SOURCE_DIR as for play-in-a-real-window.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${PLIMTOK_PACKAGE_DIR:?}" "${PLIMTOK_SCREEN_CHECK:?}" "${PLIMTOK_SOURCE_DIR:?}"
if [ -z "${PLIMTOK_DEB:-}" ]; then
    echo "SKIPPED: no package to start; ./test.sh package builds one and starts it"
    exit 77
fi
usr=$PLIMTOK_PACKAGE_DIR/root/usr
[ -x "$usr/games/plimtok-launcher" ] || { echo "FAILED: no unpacked package in $usr" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-package.XXXXXX")
# shellcheck source=xsession.sh
. "$here/xsession.sh"
# shellcheck source=gamewindow.sh
. "$here/gamewindow.sh"

start_display 1280x1024
home=$scratch/home/games/plimtok
# The launcher alone finds the game and its pictures, beside itself.
(unset PLIMTOK_BINARY PLIMTOK_PICTURES && PLIMTOK_HOME=$home exec "$usr/games/plimtok-launcher") \
    >"$scratch/game.log" 2>&1 &
game_pid=$!
win=$(poll 15 "the window opens" window_named PLIMTOK)

step "the game runs from the package, in the player's folder"
[ "$(readlink "/proc/$game_pid/exe")" = "$(readlink -f "$usr/games/plimtok")" ] ||
    fail "the launcher started $(readlink "/proc/$game_pid/exe")"
[ "$(readlink "/proc/$game_pid/cwd")" = "$home" ] || fail "the game does not run in $home"
for picture in "$usr"/share/games/plimtok/*.bmp; do
    cmp -s "$picture" "$home/$(basename "$picture")" || fail "$(basename "$picture") not copied"
done
[ -f "$home/Rating.dat" ] && [ ! -s "$home/Rating.dat" ] || fail "no empty Rating.dat"

step "the window shows the title picture"
[ "$(window_field "$win" Width)x$(window_field "$win" Height)" = 990x655 ] ||
    fail "the window's size"
shot title
locate_board title "$PLIMTOK_SOURCE_DIR/resources/title.bmp"

step "\"Выход\" closes it"
quit_from_popup_menu
rm -rf "$scratch"
echo "passed"
