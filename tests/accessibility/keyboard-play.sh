#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole game by the keyboard alone, in the real window under openbox: every
# key goes through XTEST to whatever window holds the focus, as a player's
# keyboard does, and no pointer event is sent at all. Return starts a game
# (the name dialog takes the name and Return), the arrow keys move the
# piece, the Menu key opens the popup whose "Прервать" pauses, Return
# resumes; the menu bar by Alt saves a result and opens the level entry,
# which Tab reaches; Alt leads to "Выход". Then the results window, read
# through AT-SPI and worked by keys: it and its table are named, the saved
# result is the selected row, and Return on it opens its replay. Skips only where Xvfb, openbox,
# D-Bus or AT-SPI cannot start.
#
#   PLIMTOK_BINARY, PLIMTOK_SCREEN_CHECK, PLIMTOK_SOURCE_DIR as for
#   tests/desktop/play-in-a-real-window.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=$here/../desktop
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-keys.XXXXXX")
# The level field is read back through AT-SPI.
# shellcheck source=atspi-session.sh
. "$here/atspi-session.sh"
: "${PLIMTOK_BINARY:?}" "${PLIMTOK_SCREEN_CHECK:?}" "${PLIMTOK_SOURCE_DIR:?}"
assets=$PLIMTOK_SOURCE_DIR/assets
player="Keys Only"
export PLIMTOK_WINDOW_MANAGER=openbox
# shellcheck source=../desktop/xsession.sh
. "$desktop/xsession.sh"
# shellcheck source=../desktop/gamewindow.sh
. "$desktop/gamewindow.sh"
trap 'stop_session; stop_atspi' EXIT

# Keys as a keyboard sends them (XTEST), to the window with the focus.
press() { timeout 10 xdotool key --delay 80 "$@"; }
paragraphs_in() { grep -ao '\\par\b' "$1" | wc -l; }
focused_is() { [ "$(timeout 5 xdotool getwindowfocus)" = "$1" ]; }
level_is() { [ "$(atspi_check text plimtok "Сложность")" = "$1" ]; }

start_display 1280x1024
start_window_manager
start_atspi
game=$scratch/game
mkdir "$game"
cp "$assets"/*.bmp "$game"/
: >"$game/Rating.dat"
start_game "$game"
holds_within 10 focused_is "$win" || fail "openbox gives the new window the keys"
shot title
locate_board title "$PLIMTOK_SOURCE_DIR/resources/title.bmp"

step "Return starts a game: the name dialog takes the name and Return"
press Return
dialog=$(poll 10 "the name dialog opens" window_named "Password Dialog")
holds_within 5 focused_is "$dialog" || fail "the name dialog has the keys"
timeout 10 xdotool type --delay 30 "$player"
press Return
wait_until 5 "the name dialog closes" window_gone "Password Dialog"
read -r col row < <(poll 10 "a running game shows the piece" piece_in start pl.bmp)

step "the arrow keys move the piece from column $col, row $row"
if [ "$row" -gt 0 ]; then
    press Up
    row=$((row - 1))
else
    press Down
    row=$((row + 1))
fi
wait_until 5 "the piece moves a row" piece_is moved pl.bmp "$col $row"

step "the Menu key opens the popup; its \"Прервать\" pauses; Return resumes"
press Menu
wait_until 5 "the popup opens" has_open_menu
press Down Return
wait_until 5 "the popup closes" has_no_open_menu
wait_until 5 "the paused game shows the title" title_is paused "$assets/begin.bmp"
press Return
wait_until 5 "the game resumes with the piece in place" piece_is resumed pl.bmp "$col $row"

step "paused again, Alt leads to \"Сохранить\": one line more in Rating.dat"
press Menu
wait_until 5 "the popup opens" has_open_menu
press Down Return
wait_until 5 "the paused game shows the title" title_is paused-again "$assets/begin.bmp"
# Alt selects "Игра"; Return opens it on its first item.
press alt
press Return
wait_until 5 "\"Игра\" opens" has_open_menu
press Down Down Right
wait_until 5 "the submenu \"Настройки\" opens" count_open_menus_is 2
press Down Return
wait_until 5 "the menus close" has_no_open_menu
deadline=$((SECONDS + 30))
until [ "$(paragraphs_in "$game/Rating.dat")" -eq 1 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "Rating.dat gains a line: not within 30 s"
    sleep 0.1
done
[ "$(grep -ac "$player" "$game/Rating.dat")" -eq 1 ] || fail "the line lacks the name $player"

step "\"Уровень\" shows the level entry; Tab reaches it; Return sets the level"
press alt
press Return
wait_until 5 "\"Игра\" opens" has_open_menu
press Down Return
wait_until 5 "the menu closes" has_no_open_menu
press Tab ctrl+a 7 Return
wait_until 10 "the level field shows 7" level_is 7

step "Alt leads to \"Выход\", which ends the game"
press alt
press Right Right
# The window is gone before the key's release can reach it.
press Return 2>/dev/null || true
wait_until 5 "the game ends" process_ended "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game exited with status $status"

if [ -n "${PLIMTOK_RESULTS_BINARY:-}" ]; then
    step "the results window: named, the saved result selected, Return watches it"
    "$PLIMTOK_RESULTS_BINARY" "$game/Rating.dat" >"$scratch/results.log" 2>&1 &
    game_pid=$!
    atspi_check results plimtok-results "$player" || fail "the results window's tree"
    results=$(poll 10 "the results window shows" window_named "PLIMTOK: рейтинг")
    holds_within 10 focused_is "$results" || fail "openbox gives the results window the keys"
    # From the search field past the best-only switch into the table.
    press Tab Tab Return
    wait_until 10 "the replay's window opens" atspi_check shown plimtok-results "PLIMTOK — запись игры"
    stop_game
fi

rm -rf "$scratch"
echo "passed"
