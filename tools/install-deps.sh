#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages PLIMTOK needs, and only those that are missing.
#   tools/install-deps.sh run      what building and playing need
#   tools/install-deps.sh package  that, plus what building the Debian package needs
#   tools/install-deps.sh test     all that, plus what the tests, benchmarks,
#                                  fuzzers and the package's checks need
set -euo pipefail

run_packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-dejavu-core   # Cyrillic glyphs for the Russian texts on a bare machine
    ninja-build         # every build script builds with Ninja
    lld                 # links in a fifth of the time the default linker takes
    zlib1g-dev          # squeezes the records of a replay file
    # The results server (plimtok-server, server/)
    libmicrohttpd-dev   # its HTTP: thread pool, connection limits, timeouts
    libsodium-dev       # the players' Ed25519 keys and the replays' hashes
    libqt6sql6-sqlite   # its table on one machine, the default
    libqt6sql6-psql     # its table in PostgreSQL, shared by many servers
)
package_packages=(
    dpkg-dev debhelper             # dpkg-buildpackage and debian/rules
)
test_packages=(
    xvfb xauth xdotool x11-utils   # the real-window test and screenshots
    openbox                        # the real-window test under a window manager
    weston qt6-wayland             # the game natively on a headless Wayland compositor
    clang libclang-rt-14-dev       # libFuzzer and the sanitizers' runtime
    libbenchmark-dev               # Google Benchmark
    locales                        # the rating file's date in other locales
    desktop-file-utils appstream   # validating the desktop entry and metainfo
    file                           # the installed files' checks
    lintian autopkgtest            # test.sh package: Debian's checks of the package
    valgrind
    abiword                        # reading the rating file as a word processor does
    clang-format clang-tidy-22     # test.sh: the format and clang-tidy stages (22 skips
                                   # the system headers: twice as fast as 14)
    python3                        # test.sh: run-clang-tidy and its compile commands
    at-spi2-core python3-pyatspi dbus-daemon  # the watcher's controls as a screen reader sees them
    # The results server's tests and benchmarks
    postgresql                     # the tests' scratch PostgreSQL (initdb, pg_ctl,
                                   # psql) and pgbench
    libsodium-dev                  # the tests' signed uploads (Ed25519)
    wrk nginx curl                 # bench/server-bench.sh: the first page by wrk, beside
                                   # the same page as a static file from nginx
    # The browser tier: the server's web page in real headless Chromium,
    # driven through WebDriver by Selenium (tests/browser)
    chromium chromium-driver python3-selenium
    # The replay's MIME type and its handler, after an install into a
    # scratch prefix (xdg-mime; update-mime-database)
    xdg-utils shared-mime-info
)

wanted=("${run_packages[@]}")
case ${1:-run} in
run) ;;
package) wanted+=("${package_packages[@]}") ;;
test) wanted+=("${package_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        echo "These Debian packages are missing; install them as root: ${missing[*]}" >&2
        exit 1
    fi
else
    as_root=()
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
