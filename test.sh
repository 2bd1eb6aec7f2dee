#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds PLIMTOK and tests it.
#
#   ./test.sh          the full run that CI calls: every stage below, in order
#   ./test.sh fast     the inner loop: builds only what the quick tiers need
#                      (rules, storage, display, headless window, picture
#                      faults) and runs them
#   ./test.sh STAGE... only the stages named: format, main, tidy, art,
#                      sanitize, fuzz, package
#
# The stages of the full run:
#   format    every C++ file of ours matches .clang-format, and every source
#             file names its licence (tools/licence-headers.sh --check)
#   main      the main build (warnings are errors, benchmarks included) and
#             every test through CTest
#   tidy      clang-tidy (.clang-tidy) over our own sources
#   art       the art generator builds and draws the shipped pictures byte
#             for byte
#   sanitize  the suite again under AddressSanitizer and
#             UndefinedBehaviorSanitizer, packaging checks left out
#   fuzz      every fuzzer for 15 s, as many at once as there are cores
#   package   the Debian package built from debian/ in a copy of the tree
#             (build-package/), checked by lintian, by the suite's package
#             tests and by its autopkgtest against the installed package
set -euo pipefail
cd "$(dirname "$0")"

stages=("$@")
if [ ${#stages[@]} -eq 0 ]; then
    stages=(format main tidy art sanitize fuzz package)
fi
for stage in "${stages[@]}"; do
    case $stage in
    fast | format | main | tidy | art | sanitize | fuzz | package) ;;
    *)
        echo "Unknown stage '$stage': fast, format, main, tidy, art, sanitize, fuzz or package" >&2
        exit 2
        ;;
    esac
done

tools/install-deps.sh test
jobs=$(nproc)
# No compiler cache: with the precompiled headers a cold cache made a fresh
# clone's quick loop 30 % slower (ccache reads each 200 MB header for every
# file), and Ninja already rebuilds only what changed.

# configure BUILD_DIR CMAKE_ARGUMENTS...
configure() {
    tools/configure.sh "$@"
}

timings=()
run_stage() {
    local start=$SECONDS
    echo "== $1" >&2
    "stage_$1"
    timings+=("$1: $((SECONDS - start)) s")
}

stage_fast() {
    configure build --preset dev
    # Only the executables of the quick tiers' tests.
    ninja -C build -j"$jobs" fast_tests
    ctest --preset fast -j"$jobs"
}

stage_format() {
    # Fails until the whole tree has been formatted once.
    git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
    tools/licence-headers.sh --check
}

stage_main() {
    configure build --preset dev -DPLIMTOK_BENCH=ON
    ninja -C build -j"$jobs"
    ctest --test-dir build --output-on-failure -j"$jobs"
}

stage_tidy() {
    # Needs the main build's compile_commands.json and generated sources.
    if [ ! -f build/compile_commands.json ]; then
        configure build --preset dev -DPLIMTOK_BENCH=ON
        ninja -C build -j"$jobs"
    fi
    # clang cannot read GCC's precompiled headers: it reads the headers.
    mkdir -p build/tidy
    python3 - build/compile_commands.json build/tidy/compile_commands.json <<'PYTHON'
import json, re, sys
commands = json.load(open(sys.argv[1]))
for command in commands:
    command["command"] = re.sub(r" -Winvalid-pch -include \S+cmake_pch\.hxx", "", command["command"])
json.dump(commands, open(sys.argv[2], "w"), indent=1)
PYTHON
    # Our sources only: not the files moc and rcc generate.
    run-clang-tidy-22 -quiet -p build/tidy -j "$jobs" \
        "^$PWD/(app|bench|game|pictures|platform|replay|results|storage|tests|ui|watch)/" >build/clang-tidy.log 2>&1 || {
        grep -E 'warning:|error:' build/clang-tidy.log >&2 || tail -40 build/clang-tidy.log >&2
        return 1
    }
    if grep -E 'warning:|error:' build/clang-tidy.log; then
        return 1
    fi
}

stage_art() {
    local drawn=build-art/drawn
    configure build-art/artgen -S tools/artgen -DCMAKE_BUILD_TYPE=Release
    ninja -C build-art/artgen -j"$jobs"
    rm -rf "$drawn"
    mkdir -p "$drawn/assets" "$drawn/resources"
    QT_QPA_PLATFORM=offscreen build-art/artgen/artgen "$drawn/assets" "$drawn/resources" >/dev/null
    # Every picture drawn must be the one shipped, and every shipped picture drawn.
    local differ=0 file
    while read -r file; do
        if ! cmp -s "$drawn/$file" "$file"; then
            echo "$file differs from what the art generator draws" >&2
            differ=1
        fi
    done < <(cd "$drawn" && find assets resources -type f | sort)
    while read -r file; do
        if [ ! -e "$drawn/$file" ]; then
            echo "$file is shipped but the art generator does not draw it" >&2
            differ=1
        fi
    done < <(git ls-files -- 'assets/*.bmp' 'resources/*.bmp' 'resources/*.png')
    return $differ
}

stage_sanitize() {
    # Any report fails its test: the sanitizers stop the program at the first
    # one, and LeakSanitizer checks every process at exit, the children the
    # tests start included. Leaks inside the libraries beneath Qt are listed,
    # each with its reason, in the suppression file; none of ours may be.
    configure build-asan --preset asan
    ninja -C build-asan -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:check_initialization_order=1:strict_init_order=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/faults/lsan-qt.supp:print_suppressions=0 \
        ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE packaging
    # The results tier, whose window checks replays on threads of its own,
    # and the check benchmark, under ThreadSanitizer.
    configure build-tsan --preset tsan
    local results_tests
    mapfile -t results_tests < <(ctest --test-dir build-tsan -N -L results | awk '/Test +#/ {print $3}')
    ninja -C build-tsan -j"$jobs" "${results_tests[@]}" ResultsCheckBench
    TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions=$PWD/tests/results/tsan-qt.supp \
        ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L results
    TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions=$PWD/tests/results/tsan-qt.supp \
        build-tsan/bench/ResultsCheckBench 200 60
}

stage_fuzz() {
    # The fuzzers, built with clang, each for 15 s, side by side.
    # shellcheck source=fuzz/targets.sh
    . fuzz/targets.sh
    CC=clang CXX=clang++ configure build-fuzz --preset fuzz
    ninja -C build-fuzz -j"$jobs" "${fuzz_targets[@]}"
    fuzz/run-smoke.sh build-fuzz 15
}

stage_package() {
    # Built from the files git knows, as they are in the working tree: the
    # package never picks up a build folder or a stray file, and a change
    # not yet committed is tested too.
    local tree=build-package/plimtok
    rm -rf build-package
    mkdir -p "$tree"
    git ls-files -z | while IFS= read -r -d '' file; do
        [ -e "$file" ] && printf '%s\0' "$file"
    done | tar --null -T - -cf - | tar -xf - -C "$tree"
    # The main stage ran every test on these sources: the package build
    # compiles none (debian/rules).
    (cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) \
        >build-package/build.log 2>&1 || {
        tail -n 40 build-package/build.log >&2
        return 1
    }
    local deb changes
    deb=$(echo build-package/plimtok_*.deb)
    changes=$(echo build-package/plimtok_*.changes)
    [ -f "$deb" ] && [ -f "$changes" ] || {
        echo "dpkg-buildpackage made no package: $(ls build-package)" >&2
        return 1
    }

    # No error and no warning; the informational tags are printed too.
    lintian --display-info "$changes" 2>/dev/null | tee build-package/lintian.log
    if grep -E '^[EW]: ' build-package/lintian.log >/dev/null; then
        echo "lintian found errors or warnings" >&2
        return 1
    fi

    # The suite's checks of the package: fields, libraries, files, and the
    # game started from the unpacked package.
    if [ ! -f build/build.ninja ]; then
        configure build --preset dev -DPLIMTOK_BENCH=ON
    fi
    ninja -C build -j"$jobs" plimtok plimtok_screen_check
    PLIMTOK_DEB=$PWD/$deb ctest --test-dir build --output-on-failure -L '^package$'

    # The autopkgtest installs the package on this machine (the null
    # testbed) and starts the installed game; a package that was not
    # installed before is removed again afterwards.
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    local installed_before=0
    if dpkg-query -W -f='${Status}' plimtok 2>/dev/null | grep -q '^install ok installed$'; then
        installed_before=1
    fi
    # apt waits for another apt to finish rather than fail at once.
    local apt_config=$PWD/build-package/apt.conf
    { [ -z "${APT_CONFIG:-}" ] || cat "$APT_CONFIG"; echo 'DPkg::Lock::Timeout "600";'; } >"$apt_config"
    local status=0
    "${as_root[@]}" env APT_CONFIG="$apt_config" autopkgtest "$deb" "$tree/" -- null \
        >build-package/autopkgtest.log 2>&1 || status=$?
    if [ "$installed_before" -eq 0 ]; then
        "${as_root[@]}" dpkg --purge plimtok >/dev/null 2>&1 || true
    fi
    if [ "$status" -ne 0 ]; then
        tail -n 60 build-package/autopkgtest.log >&2
        return "$status"
    fi
    sed -n '/@@@@ summary/,$p' build-package/autopkgtest.log | sed -n '2,/^autopkgtest \[/p' | sed '$d'
}

for stage in "${stages[@]}"; do
    run_stage "$stage"
done
printf '%s\n' "${timings[@]}"
