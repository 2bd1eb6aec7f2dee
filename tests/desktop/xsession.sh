# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Helpers for the scripts that drive PLIMTOK in a real window on a virtual X
# display, with xdotool. Source it after setting "scratch" to an empty
# folder. Every wait here has a deadline: a test fails, it never hangs.
# The scripts run with pipefail, so no pipeline here stops reading early
# (grep -q, head): that could break the writer's pipe and fail the pipeline.

skip_code=77

skip() {
    echo "SKIPPED: $*"
    stop_session
    [ -z "${scratch:-}" ] || rm -rf "$scratch"
    exit "$skip_code"
}

fail() {
    echo "FAILED: $*" >&2
    if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb has ended: $(cat "$scratch/xvfb.log" 2>/dev/null)" >&2
    elif [ -n "${DISPLAY:-}" ]; then
        echo "windows on the screen:" >&2
        timeout 5 xwininfo -root -children 2>&1 | grep '^ *0x' >&2 || true
    fi
    [ -z "${scratch:-}" ] || echo "screenshots and logs are kept in $scratch" >&2
    exit 1
}

step() { echo "-- $*"; }

xvfb_pid=
game_pid=
wm_pid=

stop_session() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    if [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_session EXIT

# wait_until SECONDS WHAT COMMAND...: polls the command until it succeeds.
wait_until() { poll "$@" >/dev/null; }

# start_display WIDTHxHEIGHT: a virtual screen on a free display number.
# Where no X server can start, the test is skipped, not failed.
start_display() {
    command -v Xvfb >/dev/null || skip "Xvfb is not installed, so no real window can open"
    local number_file="$scratch/display-number"
    : >"$number_file"
    # -noreset: by default Xvfb resets when its last client leaves, and drops
    # any client that connected meanwhile; the readiness check below is such
    # a last client, so the program started next could find no display.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$number_file" >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 15))
    until [ -s "$number_file" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null ||
            skip "Xvfb cannot start here: $(tail -n 2 "$scratch/xvfb.log" | tr '\n' ' ')"
        [ "$SECONDS" -lt "$deadline" ] || skip "Xvfb did not start within 15 s"
        sleep 0.05
    done
    DISPLAY=":$(head -n 1 "$number_file")"
    export DISPLAY
    until timeout 5 xdpyinfo >/dev/null 2>&1; do
        kill -0 "$xvfb_pid" 2>/dev/null ||
            skip "Xvfb ended at once: $(tail -n 2 "$scratch/xvfb.log" | tr '\n' ' ')"
        [ "$SECONDS" -lt "$deadline" ] || skip "Xvfb on $DISPLAY takes no connections"
        sleep 0.05
    done
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$scratch/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    step "virtual display $DISPLAY, $1"
}

# start_window_manager: when PLIMTOK_WINDOW_MANAGER is "openbox", openbox
# runs on the display with its stock settings, so the windows get the frames,
# placement and focus a player's desktop gives them. Returns once it manages
# the screen.
under_window_manager() { [ "${PLIMTOK_WINDOW_MANAGER:-}" = openbox ]; }

start_window_manager() {
    under_window_manager || return 0
    command -v openbox >/dev/null || skip "openbox is not installed (tools/install-deps.sh test)"
    # Like the game (gamewindow.sh), openbox was seen under load to fail to
    # reach a display that xdpyinfo had just reached: it is started again, up
    # to three times in all.
    local attempt deadline
    for attempt in 1 2 3; do
        # Its stock settings, not those of whoever runs the test.
        XDG_CONFIG_HOME="$scratch/config" openbox --sm-disable >>"$scratch/openbox.log" 2>&1 &
        wm_pid=$!
        deadline=$((SECONDS + 15))
        until timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; do
            if process_ended "$wm_pid"; then
                wait "$wm_pid" 2>/dev/null || true
                echo "-- openbox ended at once (attempt $attempt)" >>"$scratch/openbox.log"
                continue 2
            fi
            [ "$SECONDS" -lt "$deadline" ] || fail "openbox manages the screen: not within 15 s"
            sleep 0.05
        done
        step "openbox manages the screen"
        return 0
    done
    fail "openbox ended three times before it managed the screen: $(cat "$scratch/openbox.log")"
}

# "X Y WIDTH HEIGHT" of a window's outer frame: its client window widened by
# the frame extents its window manager reports; on a bare display, the
# window itself.
frame_of() {
    local left=0 right=0 top=0 bottom=0 extents
    extents=$(timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    [ -z "$extents" ] || read -r left right top bottom <<<"$extents"
    echo "$(($(window_field "$1" 'Absolute upper-left X') - left))" \
        "$(($(window_field "$1" 'Absolute upper-left Y') - top))" \
        "$(($(window_field "$1" Width) + left + right))" \
        "$(($(window_field "$1" Height) + top + bottom))"
}

# A visible top-level window whose whole name is the text, or nothing.
window_named() {
    timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | sed -n 1p
}

window_gone() { [ -z "$(window_named "$1")" ]; }

# The game's open menus, one window id a line: its shown windows that place
# themselves, bypassing any window manager (override-redirect).
open_menus() {
    local id
    for id in $(timeout 5 xdotool search --onlyvisible --class '^plimtok$' 2>/dev/null); do
        if timeout 5 xwininfo -id "$id" 2>/dev/null |
            grep 'Override Redirect State: yes' >/dev/null; then
            echo "$id"
        fi
    done
}

has_open_menu() { [ -n "$(open_menus)" ]; }
has_no_open_menu() { [ -z "$(open_menus)" ]; }
count_open_menus_is() { [ "$(open_menus | wc -l)" -eq "$1" ]; }

# Whether a process started by this script has ended (a zombie has).
process_ended() {
    [ ! -e "/proc/$1" ] || grep -q '^[0-9]* (.*) Z' "/proc/$1/stat"
}

# xwininfo's value of a field ("Width", "Absolute upper-left X") for a window.
window_field() {
    timeout 5 xwininfo -id "$1" | sed -n "s/^ *$2: *//p"
}

# holds_within SECONDS COMMAND...: whether the command succeeds within that
# time; for checks that say themselves what they found when it does not.
holds_within() {
    local deadline=$(($(date +%s%N) / 1000000 + $1 * 1000))
    shift
    until "$@" 2>/dev/null; do
        [ $(($(date +%s%N) / 1000000)) -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# poll SECONDS WHAT COMMAND...: like wait_until, and prints the command's
# output once it succeeds.
poll() {
    local seconds=$1 what=$2 out
    shift 2
    local deadline=$(($(date +%s%N) / 1000000 + seconds * 1000))
    until out=$("$@" 2>/dev/null); do
        [ $(($(date +%s%N) / 1000000)) -lt "$deadline" ] || fail "$what: not within ${seconds} s"
        sleep 0.05
    done
    printf '%s\n' "$out"
}
