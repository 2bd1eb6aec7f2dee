#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A replay file opens in the results program's watcher as a browser or a file
# manager opens it: "cmake --install" into a scratch prefix, the MIME and
# desktop databases built there as the desktop builds them, and the desktop
# told to look only there (XDG_DATA_DIRS, XDG_DATA_HOME). Then xdg-mime names
# the results program's entry as the handler of application/x-plimtok-replay,
# and the entry's own command line opens a replay offscreen and keeps it open
# (a refused file would print its sentence and stop at its box instead).
#
#   PLIMTOK_BUILD_DIR     the build tree to install from
#   PLIMTOK_REPLAY_WRITER the WriteReplayFile tool
set -euo pipefail
: "${PLIMTOK_BUILD_DIR:?}" "${PLIMTOK_REPLAY_WRITER:?}"
for tool in xdg-mime update-mime-database update-desktop-database timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-mime.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
bad() {
    echo "WRONG: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$PLIMTOK_BUILD_DIR" --prefix "$prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log"; exit 1; }
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"

export XDG_DATA_DIRS=$prefix/share XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
export XDG_CONFIG_DIRS=$scratch/config-dirs XDG_STATE_HOME=$scratch/state HOME=$scratch/home
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$HOME"
# xdg-mime's own way, with no desktop's tool in between.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID

handler=$(xdg-mime query default application/x-plimtok-replay)
[ "$handler" = org.plimtok.plimtok-results.desktop ] ||
    bad "xdg-mime names \"$handler\" as the replays' handler, not org.plimtok.plimtok-results.desktop"
grep -qx '[0-9]*:application/x-plimtok-replay:\*\.plimtok-replay' "$prefix/share/mime/globs2" ||
    bad "the MIME database does not know *.plimtok-replay"
grep -q 'application/x-plimtok-replay' "$prefix/share/mime/magic" ||
    bad "the MIME database does not know a replay by its magic word"

# The entry's command line, with the downloaded file for %f.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.plimtok.plimtok-results.desktop")
downloaded="$scratch/Загрузки/plimtok-1.plimtok-replay"
mkdir -p "$(dirname "$downloaded")"
"$PLIMTOK_REPLAY_WRITER" "$downloaded"
run_entry() { # FILE: the entry's program on FILE for three seconds; its exit status
    read -ra words <<<"${exec_line/\%f/}"
    local status=0
    PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=offscreen \
        timeout 3 "${words[@]}" "$1" >"$scratch/out" 2>"$scratch/err" || status=$?
    echo "$status"
}
status=$(run_entry "$downloaded")
# Still watching when the time ran out (timeout's 124), and nothing refused.
[ "$status" = 124 ] || bad "the watcher did not stay open on a good replay (status $status): $(cat "$scratch/err")"
! grep -q 'не открыть' "$scratch/err" || bad "a good replay was refused: $(cat "$scratch/err")"

# A damaged file is refused with its sentence.
head -c 100 "$downloaded" >"$scratch/cut.plimtok-replay"
run_entry "$scratch/cut.plimtok-replay" >/dev/null
grep -q "plimtok-results: Файл «$scratch/cut.plimtok-replay» не открыть: это не запись игры ПЛИМТОК, или она повреждена." "$scratch/err" ||
    bad "a damaged replay was not refused with its sentence: $(cat "$scratch/err")"

if [ "$failures" -gt 0 ]; then
    echo "$failures problems opening a replay from the desktop" >&2
    exit 1
fi
echo "a replay opens in plimtok-results --watch, and a damaged one is refused"
