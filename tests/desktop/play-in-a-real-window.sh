#!/usr/bin/env bash
# Plays PLIMTOK in a real X window, as a player would, with xdotool on a
# virtual display: the window's title, size and menus; the start arrow and
# the name dialog; the arrow keys; pausing from the popup menu and resuming;
# the black-and-white pictures; saving a result; leaving. Screenshots are
# checked by their pixels. Skips only where Xvfb cannot start.
# With PLIMTOK_WINDOW_MANAGER=openbox it plays under openbox, which frames,
# places and focuses the windows as a player's desktop does.
#
#   PLIMTOK_BINARY          the game
#   PLIMTOK_SCREEN_CHECK    the screenshot tool (ScreenCheck.cpp)
#   PLIMTOK_SOURCE_DIR      the source tree, for the pictures
#   PLIMTOK_RESULTS_BINARY  if set, the results program, which must find the
#                           saved line checked by its replay
#   PLIMTOK_SCREENSHOTS_TO  if set, the three screenshots are copied there,
#                           with the window's frame when a window manager runs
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
# The README's screenshots: the window as the player sees it, frame and all.
keep_for_readme() { # NAME
    [ -n "${PLIMTOK_SCREENSHOTS_TO:-}" ] || return 0
    local x y width height
    read -r x y width height < <(frame_of "$win")
    check grab-area "$x" "$y" "$width" "$height" "$PLIMTOK_SCREENSHOTS_TO/screenshot-$1.png"
}

start_display 1280x1024
start_window_manager
game=$scratch/game
mkdir "$game"
cp "$assets"/*.bmp "$game"/
: >"$game/Rating.dat"
start_game "$game"

step "the window: title, outer size and place, title-bar buttons"
[ "$(timeout 5 xdotool getwindowname "$win")" = PLIMTOK ] || fail "the window's title"
# The window manager frames the window after it shows; the game then sets
# its size once more, so the frame is given a moment to settle.
frame_is() { [ "$(frame_of "$win")" = "$1" ]; }
holds_within 5 frame_is "25 50 990 655" ||
    fail "the outer frame (x y width height) is $(frame_of "$win"), not 25 50 990 655"
step "outer frame $(frame_of "$win"), client $(window_field "$win" Width)x$(window_field "$win" Height)"
# Motif hints: functions 0x20 close, 0x08 minimize, 0x10 maximize, 0x01 all;
# decorations 0x20 minimize, 0x40 maximize.
read -r flags functions decorations _ < <(timeout 5 xprop -id "$win" _MOTIF_WM_HINTS |
    sed 's/.*= //; s/,//g')
(((flags & 3) == 3)) || fail "the window leaves its buttons to the window manager"
(((functions & 0x20) && !(functions & 0x19))) || fail "the window's functions: $functions"
(((decorations & 0x60) == 0)) || fail "the title bar has a minimize or maximize button"
# What a window manager allows is its own choice: openbox keeps minimizing
# and maximizing for every window whatever its hints say, so only the close
# box the window asks for is checked there.
if under_window_manager; then
    allowed=$(timeout 5 xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
    case "$allowed" in
    *_NET_WM_ACTION_CLOSE*) ;;
    *) fail "the window manager does not let the window be closed: $allowed" ;;
    esac
fi
# grep reads to the end (no -q): an early exit would break xprop's pipe.
timeout 5 xprop -id "$win" _NET_WM_ICON | grep 'Icon (32 x 32)' >/dev/null || fail "no 32 x 32 icon"

step "the title picture covers the board, below the menu bar"
shot title
keep_for_readme title
locate_board title "$PLIMTOK_SOURCE_DIR/resources/title.bmp"
[ "$board_x" -eq 80 ] && [ "$board_y" -gt 10 ] || fail "the board is at ($board_x, $board_y)"
[ "$(($(window_field "$win" Height) - board_y))" -ge 600 ] || fail "the board does not fit the window"

step "the status fields' values are easy to read"
for field_top in 96 136; do # the level and score fields, "Edit1" and "Edit2" at first
    contrast=$(check contrast "$scratch/title.png" 3 $((board_y + field_top + 3)) 43 15 4.5) ||
        fail "the field at client (0, $field_top) is hard to read"
    step "  contrast $contrast : 1 at client (0, $field_top)"
done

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
check grab "$(open_menus)" "$scratch/popup.png"
check separator "$scratch/popup.png" >/dev/null || fail "a glyph shows beside the popup's separator line"
keys Down Return
wait_until 5 "the popup menu closes" has_no_open_menu
wait_until 5 "the paused game shows the title" title_is paused "$assets/begin.bmp"
click_at 184 63
wait_until 5 "the game resumes with the piece in place" piece_is resumed pl.bmp "$col $row"
wait_until 5 "the board scrolls on" scrolled_since resumed
# A few more ticks bring the enemies in, for the screenshot.
sleep 3
piece_is play pl.bmp "$col $row" || fail "the piece left its place"
keep_for_readme play

step "\"Новая игра\" over the paused title: the very first frame is the new board"
# Frames are grabbed as fast as the screen gives them, from before the menu
# opens until the new board has stood for a while.
open_menu_at 500 300 3
keys Down Return
wait_until 5 "the popup menu closes" has_no_open_menu
wait_until 5 "the paused game shows the title" title_is paused-for-new "$assets/begin.bmp"
ready=$scratch/grabbing
check new-game "$win" "$assets/begin.bmp" "$board_x" "$board_y" "$scale" 15000 "$ready" \
    >"$scratch/new-game.log" 2>&1 &
grabber=$!
wait_until 10 "the frame grabber starts" test -e "$ready"
open_game_menu
keys Down Return
wait "$grabber" || fail "the new game's frames: $(cat "$scratch/new-game.log")"
step "  $(cat "$scratch/new-game.log")"
read -r col row < <(poll 10 "the new game shows the piece" piece_in new-game pl.bmp)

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
keep_for_readme bw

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

if [ -n "${PLIMTOK_RESULTS_BINARY:-}" ]; then
    step "the saved line is checked by the replay the save left"
    verified=$("$PLIMTOK_RESULTS_BINARY" --verify "$game/Rating.dat") ||
        fail "plimtok-results --verify: $verified"
    case "$verified" in
    "проверен	Имя:$player "*) step "  $verified" ;;
    *) fail "plimtok-results --verify says: $verified" ;;
    esac
fi

step "\"Выход\" from the popup menu ends the game"
quit_from_popup_menu

rm -rf "$scratch"
echo "passed"
