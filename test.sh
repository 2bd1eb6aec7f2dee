#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds PLIMTOK and tests it.
#
#   ./test.sh          the full run that CI calls: every stage below, in order
#   ./test.sh fast     the inner loop: builds only what the quick tiers need
#                      (rules, storage, display, headless window, picture
#                      faults) and runs them
#   ./test.sh STAGE... only the stages named: format, main, tidy, art,
#                      sanitize, fuzz, package, and tidy-changed (clang-tidy
#                      on the files changed since main's merge base only)
#
# The stages of the full run:
#   format    every C++ file of ours matches .clang-format, and every source
#             file names its licence (tools/licence-headers.sh --check)
#   main      the main build (warnings are errors, benchmarks included) and
#             every test through CTest
#   tidy      clang-tidy (.clang-tidy) over our own sources, the fuzzers
#             included; a file found clean is checked again only when its
#             input changes (tools/tidy-cached.py: the cache is
#             $PLIMTOK_TIDY_CACHE, else $XDG_CACHE_HOME/plimtok/tidy)
#   art       the art generator builds and draws the shipped pictures: the
#             bitmaps byte for byte, the icons up to a step of rounding
#   sanitize  the suite again under AddressSanitizer and
#             UndefinedBehaviorSanitizer, packaging checks left out; the
#             results tier and the server's threads test under
#             ThreadSanitizer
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
    fast | format | main | tidy | tidy-changed | art | sanitize | fuzz | package) ;;
    *)
        echo "Unknown stage '$stage': fast, format, main, tidy, tidy-changed, art, sanitize, fuzz or package" >&2
        exit 2
        ;;
    esac
done

# Only what the stages run need: the quick loop installs no word processor
# beyond AbiWord, no compositor and no package checker.
tools/install-deps.sh "${stages[@]}"
jobs=$(nproc)
# No compiler cache: with the precompiled headers a cold cache made a fresh
# clone's quick loop 30 % slower (ccache reads each 200 MB header for every
# file), and Ninja already rebuilds only what changed.

# configure BUILD_DIR CMAKE_ARGUMENTS...
configure() {
    tools/configure.sh "$@"
}

# Each stage's time is printed at the end, a failed stage's too.
timings=()
failed_stage=
print_timings() {
    [ -z "$failed_stage" ] || timings+=("$failed_stage: $((SECONDS - stage_start)) s, failed")
    [ ${#timings[@]} -eq 0 ] || printf '%s\n' "${timings[@]}" >&2
}
trap print_timings EXIT
run_stage() {
    stage_start=$SECONDS
    failed_stage=$1
    echo "== $1" >&2
    "stage_$1"
    failed_stage=
    timings+=("$1: $((SECONDS - stage_start)) s")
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

# The compile database clang-tidy reads: the main build's, and the fuzzers'
# from a configured fuzz build. clang cannot read GCC's precompiled headers:
# it reads the headers.
tidy_database() {
    if [ ! -f build/compile_commands.json ]; then
        configure build --preset dev -DPLIMTOK_BENCH=ON
        ninja -C build -j"$jobs"
    fi
    if [ ! -f build-fuzz/compile_commands.json ]; then
        CC=clang CXX=clang++ configure build-fuzz --preset fuzz
    fi
    mkdir -p build/tidy
    python3 - build/compile_commands.json build-fuzz/compile_commands.json "$PWD/fuzz/" \
        build/tidy/compile_commands.json <<'PYTHON'
import json, re, sys
commands = json.load(open(sys.argv[1]))
commands += [c for c in json.load(open(sys.argv[2])) if c["file"].startswith(sys.argv[3])]
for command in commands:
    command["command"] = re.sub(r" -Winvalid-pch -include \S+cmake_pch\.hxx", "", command["command"])
json.dump(commands, open(sys.argv[4], "w"), indent=1)
PYTHON
}

# tidy_files [BASE]: our sources in the compile database (every one in the
# tree outside the build folders: not the files moc and rcc generate), or
# only those changed since BASE and those including a header changed since.
tidy_files() {
    python3 - build/tidy/compile_commands.json "$PWD" "$@" <<'PYTHON'
import json, os, re, subprocess, sys
root = sys.argv[2] + "/"
ours = sorted({c["file"] for c in json.load(open(sys.argv[1]))
               if c["file"].startswith(root)
               and not c["file"][len(root):].split("/")[0].startswith("build")})
if len(sys.argv) > 3:
    changed = subprocess.run(["git", "diff", "--name-only", sys.argv[3], "--"],
                             check=True, capture_output=True, text=True).stdout.split()
    changed += subprocess.run(["git", "ls-files", "--others", "--exclude-standard"],
                              check=True, capture_output=True, text=True).stdout.split()
    changed = {root + name for name in changed}
    headers = [os.path.basename(name) for name in changed if name.endswith(".h")]
    including = re.compile(r'#\s*include\s*"(?:[^"]*/)?(' + "|".join(map(re.escape, headers)) + ')"')
    def wanted(name):
        if name in changed:
            return True
        if not headers:
            return False
        with open(name, errors="replace") as source:
            return including.search(source.read()) is not None
    ours = [name for name in ours if wanted(name)]
if ours:
    print("\n".join(ours))
PYTHON
}

# tidy_check FILE...: clang-tidy (.clang-tidy) on the files, each clean one
# remembered by its input (tools/tidy-cached.py); every finding fails.
tidy_check() {
    [ $# -gt 0 ] || { echo "clang-tidy: no file to check" >&2; return 0; }
    tools/tidy-cached.py build/tidy --jobs "$jobs" "$@" >build/clang-tidy.log || {
        grep -E 'warning:|error:' build/clang-tidy.log >&2 || tail -40 build/clang-tidy.log >&2
        return 1
    }
}

stage_tidy() {
    # The cache must still check again what changed.
    tools/tests/tidy-cache-test.sh
    tidy_database
    local files
    mapfile -t files < <(tidy_files)
    tidy_check "${files[@]}"
}

# The quick loop's tidy: the files changed since this branch left main.
stage_tidy-changed() {
    tidy_database
    local files
    local base
    base=$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main) || {
        echo "tidy-changed: neither main nor origin/main is known here" >&2
        return 1
    }
    mapfile -t files < <(tidy_files "$base")
    tidy_check "${files[@]}"
}

stage_art() {
    local drawn=build-art/drawn
    configure build-art/artgen -S tools/artgen -DCMAKE_BUILD_TYPE=Release
    ninja -C build-art/artgen -j"$jobs"
    rm -rf "$drawn"
    mkdir -p "$drawn/assets" "$drawn/resources"
    QT_QPA_PLATFORM=offscreen build-art/artgen/artgen "$drawn/assets" "$drawn/resources" >/dev/null
    # The comparison of the icons must still catch a one-pixel change.
    QT_QPA_PLATFORM=offscreen build-art/artgen/PictureToleranceTest -silent
    # Every picture drawn must be the one shipped, and every shipped picture
    # drawn: the bitmaps the game reads byte for byte, the PNG icons up to the
    # one-step rounding of anti-aliased painting that differs between
    # processors (tools/artgen/src/PictureTolerance.h).
    local differ=0 file
    while read -r file; do
        if [[ $file == *.png ]]; then
            [ -e "$file" ] && build-art/artgen/artcompare "$file" "$drawn/$file" && continue
        elif cmp -s "$drawn/$file" "$file"; then
            continue
        fi
        echo "$file differs from what the art generator draws" >&2
        differ=1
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
    # the check benchmark, and the server's own threads in one process (its
    # other tests start it as a program, which the sanitizer cannot follow
    # across a fork), under ThreadSanitizer.
    configure build-tsan --preset tsan
    local results_tests
    mapfile -t results_tests < <(ctest --test-dir build-tsan -N -L results | awk '/Test +#/ {print $3}')
    ninja -C build-tsan -j"$jobs" "${results_tests[@]}" ResultsCheckBench serverThreadsTest
    TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions=$PWD/tests/results/tsan-qt.supp \
        ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L results
    TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions=$PWD/tests/results/tsan-qt.supp \
        ctest --test-dir build-tsan --output-on-failure -R '^serverThreadsTest$'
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
    local deb server_deb changes
    deb=$(echo build-package/plimtok_*.deb)
    server_deb=$(echo build-package/plimtok-server_*.deb)
    changes=$(echo build-package/plimtok_*.changes)
    [ -f "$deb" ] && [ -f "$server_deb" ] && [ -f "$changes" ] || {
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

    # The autopkgtest installs both packages on this machine (the null
    # testbed), starts the installed game and the installed server; a
    # package that was not installed before is removed again afterwards.
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    local package not_installed_before=()
    for package in plimtok plimtok-server; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            not_installed_before+=("$package")
        fi
    done
    # apt waits for another apt to finish rather than fail at once.
    local apt_config=$PWD/build-package/apt.conf
    { [ -z "${APT_CONFIG:-}" ] || cat "$APT_CONFIG"; echo 'DPkg::Lock::Timeout "600";'; } >"$apt_config"
    local status=0
    "${as_root[@]}" env APT_CONFIG="$apt_config" autopkgtest "$deb" "$server_deb" "$tree/" -- null \
        >build-package/autopkgtest.log 2>&1 || status=$?
    if [ ${#not_installed_before[@]} -gt 0 ]; then
        "${as_root[@]}" dpkg --purge "${not_installed_before[@]}" >/dev/null 2>&1 || true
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
