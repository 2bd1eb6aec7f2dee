#!/usr/bin/env bash
# Plays PLIMTOK in a real X window, as a player would, with xdotool on a
# virtual display: the window's title, size and menus; the start arrow and
# the name dialog; the arrow keys; pausing from the popup menu and resuming;
# the black-and-white pictures; saving a result; leaving. Screenshots are
# checked by their pixels. Skips only where Xvfb cannot start.
#
#   PLIMTOK_BINARY          the game
#   PLIMTOK_SCREEN_CHECK    the screenshot tool (ScreenCheck.cpp)
#   PLIMTOK_SOURCE_DIR      the source tree, for the pictures
#   PLIMTOK_SCREENSHOTS_TO  if set, the three screenshots are copied there
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${PLIMTOK_BINARY:?}" "${PLIMTOK_SCREEN_CHECK:?}" "${PLIMTOK_SOURCE_DIR:?}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-window.XXXXXX")
assets=$PLIMTOK_SOURCE_DIR/assets
player="Ann Tester"
# shellcheck source=xsession.sh
. "$here/xsession.sh"
# shellcheck source=gamewindow.sh
. "$here/gamewindow.sh"

paragraphs_in() { grep -ao '\\par\b' "$1" | wc -l; }
scrolled_since() { shot now && board_differs "$1" now 0.002; }

start_display 1280x1024
game=$scratch/game
mkdir "$game"
cp "$assets"/*.bmp "$game"/
: >"$game/Rating.dat"
start_game "$game"

step "the window: title, size, place and title-bar buttons"
[ "$(timeout 5 xdotool getwindowname "$win")" = PLIMTOK ] || fail "the window's title"
size="$(window_field "$win" Width)x$(window_field "$win" Height)"
[ "$size" = 990x655 ] || fail "the window is $size, not 990x655"
place="$(window_field "$win" 'Absolute upper-left X'),$(window_field "$win" 'Absolute upper-left Y')"
[ "$place" = 25,50 ] || fail "the window is at $place, not 25,50"
# Motif hints: functions 0x20 close, 0x08 minimize, 0x10 maximize, 0x01 all;
# decorations 0x20 minimize, 0x40 maximize.
read -r flags functions decorations _ < <(timeout 5 xprop -id "$win" _MOTIF_WM_HINTS |
    sed 's/.*= //; s/,//g')
(((flags & 3) == 3)) || fail "the window leaves its buttons to the window manager"
(((functions & 0x20) && !(functions & 0x19))) || fail "the window's functions: $functions"
(((decorations & 0x60) == 0)) || fail "the title bar has a minimize or maximize button"
# grep reads to the end (no -q): an early exit would break xprop's pipe.
timeout 5 xprop -id "$win" _NET_WM_ICON | grep 'Icon (32 x 32)' >/dev/null || fail "no 32 x 32 icon"

step "the title picture covers the board, below the menu bar"
shot title
locate_board title "$PLIMTOK_SOURCE_DIR/resources/title.bmp"
[ "$board_x" -eq 80 ] && [ "$board_y" -gt 10 ] || fail "the board is at ($board_x, $board_y)"

step "the menu bar opens \"Игра\", Esc closes it"
open_game_menu
timeout 5 xprop -id "$(open_menus)" _NET_WM_WINDOW_TYPE | grep DROPDOWN_MENU >/dev/null ||
    fail "\"Игра\" opened no drop-down menu"
keys Escape
wait_until 5 "the menu closes" has_no_open_menu

step "the start arrow asks for a name; Enter accepts it and the game starts"
click_at 184 63
enter_name "$player"
read -r col row < <(poll 10 "a running game shows the piece" piece_in start pl.bmp)
board_differs title start 0.5 >/dev/null || fail "the board looks like the title"

step "the arrow keys move the piece from column $col, row $row"
if [ "$row" -gt 0 ]; then
    keys Up
    row=$((row - 1))
else
    keys Down
    row=$((row + 1))
fi
wait_until 5 "the piece moves a row" piece_is moved pl.bmp "$col $row"
keys Right
col=$((col + 1))
wait_until 5 "the piece moves a column" piece_is moved pl.bmp "$col $row"

step "\"Прервать\" from the popup menu pauses; the arrow resumes"
open_menu_at 500 300 3
keys Down Return
wait_until 5 "the popup menu closes" has_no_open_menu
wait_until 5 "the paused game shows the title" title_is paused "$assets/begin.bmp"
click_at 184 63
wait_until 5 "the game resumes with the piece in place" piece_is resumed pl.bmp "$col $row"
wait_until 5 "the board scrolls on" scrolled_since resumed
# A few more ticks bring the enemies in, for the screenshot.
sleep 3
piece_is play pl.bmp "$col $row" || fail "the piece left its place"

step "\"Граф.Режим\" pauses with the black-and-white title; the arrow resumes in black and white"
open_game_menu
keys Down Down Down Right
wait_until 5 "the submenu \"Настройки\" opens" count_open_menus_is 2
keys Return
wait_until 5 "the menus close" has_no_open_menu
wait_until 5 "the black-and-white title shows" title_is paused-bw "$assets/beginCB.bmp"
click_at 184 63
wait_until 5 "the game goes on in black and white" piece_is bw plCB.bmp "$col $row"
check colourless "$scratch/bw.png" "$board_x" "$board_y" 1 || fail "the black-and-white board"

step "\"Сохранить\" adds one line with the name to Rating.dat"
# Paused first: a game left running could be lost behind the open menus, and
# the keys meant for them would answer its message box instead.
open_menu_at 500 300 3
keys Down Return
wait_until 5 "the popup menu closes" has_no_open_menu
wait_until 5 "the paused game shows the title" title_is paused-again "$assets/beginCB.bmp"
[ "$(paragraphs_in "$game/Rating.dat")" -eq 0 ] || fail "Rating.dat was not empty"
open_game_menu
keys Down Down Down Right
wait_until 5 "the submenu \"Настройки\" opens" count_open_menus_is 2
keys Down Return
wait_until 5 "the menus close" has_no_open_menu
# The save syncs the file to disk, which can take seconds while other tests
# write a lot; if it never comes, tell whether Return chose the wrong item.
deadline=$((SECONDS + 30))
until [ "$(paragraphs_in "$game/Rating.dat")" -eq 1 ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
        ! title_is unsaved "$assets/begin.bmp" ||
            fail "Return chose \"Граф.Режим\", not \"Сохранить\": the colour title shows"
        fail "Rating.dat gains a line: not within 30 s"
    fi
    sleep 0.1
done
[ "$(head -c 5 "$game/Rating.dat")" = '{\rtf' ] || fail "Rating.dat is not rich text"
[ "$(grep -ac "$player" "$game/Rating.dat")" -eq 1 ] || fail "the line lacks the name $player"

step "\"Выход\" from the popup menu ends the game"
quit_from_popup_menu

if [ -n "${PLIMTOK_SCREENSHOTS_TO:-}" ]; then
    for name in title play bw; do
        cp "$scratch/$name.png" "$PLIMTOK_SCREENSHOTS_TO/screenshot-$name.png"
    done
fi
rm -rf "$scratch"
echo "passed"
