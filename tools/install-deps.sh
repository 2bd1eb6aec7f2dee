#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages PLIMTOK needs, and only those that are missing.
#   tools/install-deps.sh run       what building and playing need
#   tools/install-deps.sh package   that, plus what building the Debian package needs
#   tools/install-deps.sh test      all that, plus what every stage of test.sh needs
#   tools/install-deps.sh STAGE...  what building and those stages of test.sh
#                                   need (fast, format, main, tidy, art, ...)
#
# Each stage of test.sh has its group below (stage_STAGE). A stage that needs
# another package adds it to its own group, with a short comment saying what
# for; a new stage adds a group stage_NAME=(...) and its name to `stages`.
# A package two stages need goes in each of their groups.
set -euo pipefail

run_packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev  # also Qt Network: the results window's shared table
    fonts-dejavu-core   # Cyrillic glyphs for the Russian texts on a bare machine
    ninja-build         # every build script builds with Ninja
    lld                 # links in a fifth of the time the default linker takes
    zlib1g-dev          # squeezes the records of a replay file
    libxcb1-dev         # a scaled X11 screen: the frame placed to the screen pixel
    # The results server (plimtok-server, server/)
    libmicrohttpd-dev   # its HTTP: thread pool, connection limits, timeouts
    libsodium-dev       # the players' Ed25519 keys and the replays' hashes; the
                        # results window signs its sends with it too (signing/)
    libqt6sql6-sqlite   # its table on one machine, the default
    libqt6sql6-psql     # its table in PostgreSQL, shared by many servers
    libsystemd-dev      # telling systemd once it listens (Type=notify)
)
package_packages=(
    dpkg-dev debhelper             # dpkg-buildpackage and debian/rules
)

# The quick tiers (test.sh fast): rules, storage, display, headless windows.
stage_fast=(
    abiword                        # reading the rating file as a word processor does
                                   # (LibreOffice, where installed, reads it too)
    locales                        # the rating file's date in other locales
)
stage_format=(
    clang-format
)
# Every test, the benchmarks built.
stage_main=(
    "${stage_fast[@]}"
    xvfb xauth xdotool x11-utils   # the real-window test and screenshots
    openbox                        # the real-window test under a window manager
    weston qt6-wayland             # the game natively on a headless Wayland compositor
    libbenchmark-dev               # Google Benchmark
    desktop-file-utils appstream   # validating the desktop entry and metainfo
    file                           # the installed files' checks
    valgrind                       # the long game's memory
    # The accessibility tier (tests/accessibility) and the watcher's controls:
    # a D-Bus session, the AT-SPI registry and its Python reader, as a screen
    # reader sees the windows; the results window speaks Russian through Qt's
    # translations.
    at-spi2-core python3-pyatspi dbus-daemon qt6-translations-l10n
    # The results server's tests
    postgresql                     # the tests' scratch PostgreSQL (initdb, pg_ctl, psql)
    nginx curl openssl             # the nginx example over TLS with a self-signed
                                   # certificate, and the scripts' signed sends;
                                   # ServerAnswerTest's certificate to refuse
    systemd                        # systemd-analyze: the unit's exposure score
    # The browser tier (tests/browser): the web page in real Chromium, and a
    # replay opened from the desktop by its MIME type
    chromium chromium-driver python3-selenium xdg-utils shared-mime-info
)
stage_tidy=(
    clang-tidy-22                  # 22 skips the system headers: twice as fast as 14
    clang-22                       # its preprocessor keys the cache of clean files
    clang                          # configuring the fuzzers, whose sources it checks too
    python3                        # tools/tidy-cached.py and the compile commands
    libbenchmark-dev               # the benchmarks' sources are checked
)
stage_art=()
stage_sanitize=(
    "${stage_main[@]}"
)
stage_fuzz=(
    clang libclang-rt-14-dev       # libFuzzer and the sanitizers' runtime
)
stage_package=(
    "${package_packages[@]}"
    "${stage_main[@]}"             # the suite's package tests
    lintian autopkgtest            # Debian's checks of the package
)
stage_bench=(
    "${stage_main[@]}"
    python3                        # bench/figures.py
    wrk                            # bench/server-bench.sh: the first page by wrk, beside
                                   # the same page as a static file from nginx
    # The browser tier: the server's web page in real headless Chromium,
    # driven through WebDriver by Selenium (tests/browser)
    chromium chromium-driver python3-selenium
    # The replay's MIME type and its handler, after an install into a
    # scratch prefix (xdg-mime; update-mime-database)
    xdg-utils shared-mime-info
)
stages=(fast format main tidy tidy-changed art sanitize fuzz package bench)
stage_tidy_changed=("${stage_tidy[@]}")

wanted=("${run_packages[@]}")
[ $# -gt 0 ] || set -- run
for what in "$@"; do
    case $what in
    run) ;;
    package) wanted+=("${package_packages[@]}") ;;
    test)
        for stage in "${stages[@]}"; do
            group="stage_${stage//-/_}[@]"
            wanted+=("${!group}")
        done
        ;;
    *)
        if [[ " ${stages[*]} " != *" $what "* ]]; then
            echo "usage: $0 [run|package|test|STAGE...]; the stages: ${stages[*]}" >&2
            exit 2
        fi
        group="stage_${what//-/_}[@]"
        wanted+=("${!group}")
        ;;
    esac
done

# One dpkg-query for them all: a package it does not know, or knows but not
# as installed, is missing.
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | sort -u)
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
    awk '$2 == "install" && $3 == "ok" && $4 == "installed" { print $1 }' | sort -u)
mapfile -t missing < <(comm -23 <(printf '%s\n' "${wanted[@]}") <(printf '%s\n' "${installed[@]}"))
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
