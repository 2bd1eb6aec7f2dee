#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file of ours its licence line, or checks that it has one.
#   tools/licence-headers.sh          adds the line where it is missing
#   tools/licence-headers.sh --check  lists the files without it and fails
#
# C++ sources and headers start with "// SPDX-License-Identifier: ...";
# scripts and CMake files carry "# SPDX-License-Identifier: ..." as their
# first line, or their second after a "#!" line. A file that names a licence
# in its first lines already is left as it is, so running it twice changes
# nothing. Only files in git count: the fuzzers' corpora, the pictures and
# the build trees are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

licence=GPL-3.0-or-later
mode=add
case ${1:-} in
--check) mode=check ;;
"") ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

# Whether a file names its licence in its first three lines.
has_licence_line() {
    head -n 3 -- "$1" | grep -q 'SPDX-License-Identifier:'
}

# The comment marker for a file of ours, or nothing for files that get no line.
marker_of() {
    case $1 in
    *.cpp | *.h | *.hpp | *.cc) echo '//' ;;
    *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | debian/rules) echo '#' ;;
    *)
        if [ "$(head -c 2 -- "$1")" = '#!' ]; then
            echo '#'
        fi
        ;;
    esac
}

missing=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    marker=$(marker_of "$file")
    [ -n "$marker" ] || continue
    has_licence_line "$file" && continue
    missing+=("$file")
    [ "$mode" = add ] || continue
    line="$marker SPDX-License-Identifier: $licence"
    mode_bits=$(stat -c %a -- "$file")
    if [ "$(head -c 2 -- "$file")" = '#!' ]; then
        { head -n 1 -- "$file"; echo "$line"; tail -n +2 -- "$file"; } >"$file.licence-tmp"
    else
        { echo "$line"; cat -- "$file"; } >"$file.licence-tmp"
    fi
    chmod "$mode_bits" "$file.licence-tmp"
    mv -- "$file.licence-tmp" "$file"
done < <(git ls-files -z -- . ':!:.ci/*' ':!:fuzz/corpus/*' ':!:fuzz/regressions/*')

if [ "$mode" = check ]; then
    if [ ${#missing[@]} -gt 0 ]; then
        printf 'no SPDX-License-Identifier line: %s\n' "${missing[@]}" >&2
        echo "tools/licence-headers.sh adds it to these ${#missing[@]} files" >&2
        exit 1
    fi
elif [ ${#missing[@]} -gt 0 ]; then
    printf 'licence line added: %s\n' "${missing[@]}"
fi
