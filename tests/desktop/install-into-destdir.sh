#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "cmake --install" into a scratch DESTDIR with the prefix /usr, then every
# installed file is checked (check-installed-files.sh).
#
#   PLIMTOK_BUILD_DIR    the build tree to install from
#   and what check-installed-files.sh needs
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${PLIMTOK_BUILD_DIR:?}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

DESTDIR=$scratch/root cmake --install "$PLIMTOK_BUILD_DIR" --prefix /usr >"$scratch/install.log" ||
    { cat "$scratch/install.log"; exit 1; }
bash "$here/check-installed-files.sh" "$scratch/root"
