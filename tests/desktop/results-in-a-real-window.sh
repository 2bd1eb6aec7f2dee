#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The results window in a real X window under openbox, in a Russian locale
# as a player has it: ResultsRealWindowCheck opens it on a virtual display
# and checks it shows all five columns whole. Skips only where Xvfb cannot
# start.
#
#   PLIMTOK_RESULTS_CHECK   the check (ResultsRealWindowCheck.cpp)
#   PLIMTOK_SCREENSHOTS_TO  if set, the README's screenshot goes there
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${PLIMTOK_RESULTS_CHECK:?}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-results.XXXXXX")
export PLIMTOK_WINDOW_MANAGER=openbox
# shellcheck source=xsession.sh
. "$here/xsession.sh"

start_display 1280x1024
start_window_manager
step "the window shows every column whole"
LANG=ru_RU.UTF-8 LC_ALL= "$PLIMTOK_RESULTS_CHECK" || fail "the results window's check"
rm -rf "$scratch"
