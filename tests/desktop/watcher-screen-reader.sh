#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The watcher's controls as a screen reader finds them: on a virtual display
# with an accessibility bus of its own, the AT-SPI tree of the watcher holds
# the timeline and every button, each focusable and under the name a screen
# reader speaks. Skips only where Xvfb, the bus or pyatspi is missing.
#
#   PLIMTOK_WATCHER_ON_SCREEN   the watcher on a short session (WatcherOnScreen.cpp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${PLIMTOK_WATCHER_ON_SCREEN:?}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-screen-reader.XXXXXX")
# shellcheck source=xsession.sh
. "$here/xsession.sh"

bus_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$bus_launcher" ] || skip "at-spi2-core is not installed (tools/install-deps.sh test)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    skip "python3-pyatspi is not installed (tools/install-deps.sh test)"

start_display 1280x1024

# The session bus, the accessibility bus, the watcher and the reader all live
# and end inside one dbus-run-session.
cat >"$scratch/session.sh" <<'SESSION'
set -euo pipefail
"$BUS_LAUNCHER" --launch-immediately >"$SCRATCH/bus.log" 2>&1 &
bus=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$WATCHER" >"$SCRATCH/watcher.out" 2>"$SCRATCH/watcher.err" &
watcher=$!
trap 'kill "$watcher" "$bus" 2>/dev/null || true' EXIT
for _ in $(seq 300); do
    [ -s "$SCRATCH/watcher.out" ] && break
    kill -0 "$watcher" 2>/dev/null || { echo "the watcher ended: $(cat "$SCRATCH/watcher.err")"; exit 1; }
    sleep 0.05
done
[ -s "$SCRATCH/watcher.out" ] || { echo "the watcher did not show within 15 s"; exit 1; }
timeout 60 /usr/bin/python3 - <<'PYTHON'
import sys, time
import pyatspi

def find_application(name, deadline):
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    return None

def controls(node, found):
    role = node.getRole()
    if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
                pyatspi.ROLE_SLIDER):
        found[node.name] = node.getState().contains(pyatspi.STATE_FOCUSABLE)
    for child in node:
        if child is not None:
            controls(child, found)
    return found

application = find_application("WatcherOnScreen", time.monotonic() + 20)
if application is None:
    sys.exit("the watcher is not on the accessibility bus")
found = {}
# The tree fills as the window's children register.
deadline = time.monotonic() + 20
expected = ["Время записи", "Дальше", "К предыдущей игре", "К следующей игре",
            "Скорость ×1", "Скорость ×4", "Скорость ×16", "Пропускать ожидание"]
while time.monotonic() < deadline:
    found = controls(application, {})
    if all(name in found for name in expected):
        break
    time.sleep(0.2)
wrong = [f"{name}: missing" for name in expected if name not in found]
wrong += [f"{name}: cannot take the focus" for name in expected if found.get(name) is False]
wrong += [f"a control without a name" for name in found if not name]
if wrong:
    sys.exit("; ".join(wrong) + f" (found: {found})")
print("every control is there, focusable, under its name:", ", ".join(expected))
PYTHON
SESSION
step "the watcher's controls over AT-SPI"
BUS_LAUNCHER=$bus_launcher WATCHER=$PLIMTOK_WATCHER_ON_SCREEN SCRATCH=$scratch \
    timeout 120 dbus-run-session -- bash "$scratch/session.sh" 2>"$scratch/dbus.log" ||
    fail "the screen reader's view of the watcher"
rm -rf "$scratch"
