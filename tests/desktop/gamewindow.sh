# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154
# Helpers for PLIMTOK's main window on the virtual display (xsession.sh).
# Places are given in the window's client coordinates, in logical pixels:
# the client area starts below the menu bar, at the board's top, and on a
# scaled screen every logical pixel is scale x scale screen pixels.
#
# Uses: scratch, assets, PLIMTOK_BINARY, PLIMTOK_SCREEN_CHECK; sets win,
# game_pid, board_x, board_y.

scale=${scale:-1}
board_x=$((80 * scale))
board_y=0

check() { timeout 20 "$PLIMTOK_SCREEN_CHECK" "$@"; }
shot() { check grab "$win" "$scratch/$1.png"; }

# start_game FOLDER [VARIABLE=VALUE...]: the game in that folder, until its
# window shows.
# A game that ends before its window shows (seen now and then under load:
# Qt could not reach a display that xdpyinfo had just reached) is started
# again, up to three times in all; the log keeps every attempt.
start_game() {
    local folder=$1
    shift
    local attempt deadline
    for attempt in 1 2 3; do
        (cd "$folder" && exec env "$@" "$PLIMTOK_BINARY") >>"$scratch/game.log" 2>&1 &
        game_pid=$!
        deadline=$((SECONDS + 45))
        until win=$(window_named PLIMTOK) && [ -n "$win" ]; do
            if process_ended "$game_pid"; then
                wait "$game_pid" 2>/dev/null || true
                echo "-- the game ended before its window showed (attempt $attempt)" >>"$scratch/game.log"
                continue 2
            fi
            [ "$SECONDS" -lt "$deadline" ] || fail "the main window opens: not within 45 s"
            sleep 0.05
        done
        return 0
    done
    fail "the main window opens: the game ended three times before it showed"
}

stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    wait_until 5 "the window closes" window_gone PLIMTOK
}

# Chooses "Выход" from the popup menu and expects the game to end with 0.
quit_from_popup_menu() {
    open_menu_at 500 300 3
    keys Down Down
    # The window is gone before the key's release can reach it.
    timeout 5 xdotool key --window "$win" Return 2>/dev/null || true
    wait_until 5 "the game ends" process_ended "$game_pid"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "the game exited with status $status"
}

screen_x() { echo $(($1 * scale)); }
screen_y() { echo $((board_y + $1 * scale)); }

click_at() { # X Y [BUTTON]
    timeout 5 xdotool mousemove --window "$win" "$(screen_x "$1")" "$(screen_y "$2")" \
        click "${3:-1}"
}

# Opens a menu with a button held down, as a player does, and lets go only
# once it is on screen.
open_menu_at() { # X Y BUTTON
    timeout 5 xdotool mousemove --window "$win" "$(screen_x "$1")" "$(screen_y "$2")" \
        mousedown "$3"
    wait_until 5 "a menu opens at client ($1, $2)" has_open_menu
    timeout 5 xdotool mouseup "$3"
}

# The menu bar's first menu, "Игра", half way up the bar.
open_game_menu() { open_menu_at 20 $((-board_y / scale / 2)) 1; }

# Keys for the main window; Qt passes them on to an open menu.
keys() { timeout 10 xdotool key --window "$win" --delay 60 "$@"; }

# Finds the board by the title picture that covers it (see ScreenCheck.cpp).
locate_board() { # SHOT PICTURE
    local found
    found=$(check title "$scratch/$1.png" "$2" "$scale") || fail "$1: the title $2 is not on the board"
    read -r board_x board_y <<<"$found"
}

title_is() { # SHOT PICTURE
    shot "$1" && [ "$(check title "$scratch/$1.png" "$2" "$scale")" = "$board_x $board_y" ]
}

# "COLUMN ROW" of the one cell that shows the picture, after a fresh shot.
piece_in() { # SHOT PICTURE
    shot "$1" || return 1
    local cells
    cells=$(check cells "$scratch/$1.png" "$assets/$2" "$board_x" "$board_y" "$scale") || return 1
    [ "$(printf '%s\n' "$cells" | wc -l)" -eq 1 ] || return 1
    printf '%s\n' "$cells"
}

piece_is() { # SHOT PICTURE "COLUMN ROW"
    [ "$(piece_in "$1" "$2")" = "$3" ]
}

board_differs() { # SHOT OTHER SHARE
    check differs "$scratch/$1.png" "$scratch/$2.png" "$board_x" "$board_y" "$scale" "$3"
}

# Whether a window's frame has its centre within a pixel of the screen's.
centred_on_screen() { # WINDOW
    local screen_width screen_height x y width height
    read -r screen_width screen_height < <(timeout 5 xdpyinfo |
        sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')
    read -r x y width height < <(frame_of "$1")
    local dx=$((2 * x + width - screen_width)) dy=$((2 * y + height - screen_height))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

# Answers the name dialog as a player does. Without a window manager nobody
# hands the dialog the keyboard, so that is done here first.
enter_name() { # NAME
    local dialog
    dialog=$(poll 10 "the name dialog opens" window_named "Password Dialog")
    [ "$(window_field "$dialog" Width)x$(window_field "$dialog" Height)" = \
        "$((233 * scale))x$((93 * scale))" ] || fail "the name dialog's size"
    # Centred on the screen the first time, frame and all.
    holds_within 5 centred_on_screen "$dialog" ||
        fail "the name dialog's frame (x y width height) is $(frame_of "$dialog"), not centred"
    timeout 5 xdotool windowfocus --sync "$dialog"
    timeout 10 xdotool type --delay 30 "$1"
    timeout 5 xdotool key Return
    wait_until 5 "the name dialog closes" window_gone "Password Dialog"
}
