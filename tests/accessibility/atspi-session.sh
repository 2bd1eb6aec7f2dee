# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What a screen reader needs, for the scripts of this folder: a D-Bus
# session bus of their own and the AT-SPI bus and registry on it, as a
# desktop session starts them. Source it first thing: it runs the script
# again inside `dbus-run-session`, which ends the bus with the script.
# Skips (77) only where the D-Bus session or AT-SPI is not installed.
if [ -z "${PLIMTOK_IN_DBUS_SESSION:-}" ]; then
    if ! command -v dbus-run-session >/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
        echo "SKIPPED: no D-Bus session or AT-SPI here (tools/install-deps.sh test)"
        exit 77
    fi
    # The bus's own remarks (it cannot raise its file limit in a
    # container) go to a log, not to the test's output.
    PLIMTOK_IN_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi

atspi_python=/usr/bin/python3
"$atspi_python" -c 'import pyatspi' 2>/dev/null || {
    echo "SKIPPED: python3-pyatspi is not installed (tools/install-deps.sh test)"
    exit 77
}
# Qt speaks to AT-SPI only when a screen reader is said to run.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi_pid=

# start_atspi: the AT-SPI bus on the session bus; the registry follows by
# D-Bus activation when the first program asks for it.
start_atspi() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$scratch/atspi.log" 2>&1 &
    atspi_pid=$!
    local deadline=$((SECONDS + 15))
    until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; do
        kill -0 "$atspi_pid" 2>/dev/null || fail "the AT-SPI bus ended: $(cat "$scratch/atspi.log")"
        [ "$SECONDS" -lt "$deadline" ] || fail "the AT-SPI bus: not within 15 s"
        sleep 0.05
    done
    step "the AT-SPI bus runs"
}

stop_atspi() {
    if [ -n "$atspi_pid" ] && kill -0 "$atspi_pid" 2>/dev/null; then
        kill "$atspi_pid" 2>/dev/null || true
        wait "$atspi_pid" 2>/dev/null || true
    fi
}

# atspi_check CHECK ARGS...: one check of atspi_check.py on the game's tree.
atspi_check() { timeout 60 "$atspi_python" "$here/atspi_check.py" "$@"; }
