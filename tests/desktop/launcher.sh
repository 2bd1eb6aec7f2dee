#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# packaging/plimtok-launcher: the folder it prepares, the game it starts and
# where, and that a player's own files are never overwritten. The game is a
# stand-in that records its folder, its arguments and what it finds there.
#
#   PLIMTOK_SOURCE_DIR    the source tree
set -euo pipefail
: "${PLIMTOK_SOURCE_DIR:?}"
launcher=$PLIMTOK_SOURCE_DIR/packaging/plimtok-launcher
assets=$PLIMTOK_SOURCE_DIR/assets
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimtok-launcher.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

bad() {
    echo "WRONG: $*" >&2
    failures=$((failures + 1))
}

# An installed tree: bin/ with the launcher and a stand-in game beside it,
# share/plimtok/ with the pictures.
prefix=$scratch/usr
mkdir -p "$prefix/bin" "$prefix/share/plimtok"
cp "$launcher" "$prefix/bin/plimtok-launcher"
cp "$assets"/*.bmp "$prefix/share/plimtok/"
cat >"$prefix/bin/plimtok" <<'GAME'
#!/bin/sh
{ echo "folder=$PWD"; echo "args=$*"; } >"$PLIMTOK_TEST_RECORD"
GAME
chmod +x "$prefix/bin/plimtok"
sed 's/^{ echo "folder/{ echo "program=results"; echo "folder/' "$prefix/bin/plimtok" \
    >"$prefix/bin/plimtok-results"
chmod +x "$prefix/bin/plimtok-results"
record=$scratch/record
pictures=$(cd "$assets" && ls -- *.bmp)

launch() { # VARIABLE=VALUE... -- ARGUMENTS...
    local settings=()
    while [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    shift
    rm -f "$record"
    env -u XDG_DATA_HOME -u PLIMTOK_HOME -u PLIMTOK_PICTURES -u PLIMTOK_BINARY \
        -u PLIMTOK_RESULTS_BINARY \
        PLIMTOK_TEST_RECORD="$record" "${settings[@]}" "$prefix/bin/plimtok-launcher" "$@"
}

recorded() { sed -n "s/^$1=//p" "$record" 2>/dev/null; }

# The folder, by the variables that choose it: a fresh one gets every
# picture and an empty Rating.dat, and the game starts in it.
while IFS='|' read -r case_name setting folder; do
    settings=("HOME=$scratch/$case_name")
    [ -z "$setting" ] || settings+=("$setting")
    launch "${settings[@]}" -- || { bad "$case_name: the launcher failed"; continue; }
    folder=$scratch/$case_name/$folder
    [ "$(recorded folder)" = "$folder" ] || bad "$case_name: the game ran in $(recorded folder)"
    for picture in $pictures; do
        cmp -s "$assets/$picture" "$folder/$picture" || bad "$case_name: $picture not copied"
    done
    [ -f "$folder/Rating.dat" ] && [ ! -s "$folder/Rating.dat" ] ||
        bad "$case_name: no empty Rating.dat"
done <<CASES
home||.local/share/plimtok
xdg|XDG_DATA_HOME=$scratch/xdg/data|data/plimtok
chosen|PLIMTOK_HOME=$scratch/chosen/my games/plimtok|my games/plimtok
CASES

# The arguments reach the game.
launch "HOME=$scratch/home" -- one "two words" || bad "the launcher failed with arguments"
[ "$(recorded args)" = "one two words" ] || bad "the game got the arguments: $(recorded args)"

# --results prepares the same folder and shows its rating file instead.
launch "HOME=$scratch/results" -- --results || bad "the launcher failed with --results"
folder=$scratch/results/.local/share/plimtok
[ "$(recorded program)" = results ] || bad "--results did not start plimtok-results"
[ "$(recorded folder)" = "$folder" ] || bad "the results ran in $(recorded folder)"
[ "$(recorded args)" = "$folder/Rating.dat" ] || bad "the results got: $(recorded args)"
[ -f "$folder/Rating.dat" ] && cmp -s "$assets/nebo.bmp" "$folder/nebo.bmp" ||
    bad "--results did not prepare the game folder"

# A player's files stay as they are: a changed picture, a rating file with
# lines in it, a picture replaced by a link (even a dangling one). Only what
# is missing comes back.
folder=$scratch/player
mkdir -p "$folder"
cp "$assets"/*.bmp "$folder/"
printf 'my own sky' >"$folder/nebo.bmp"
printf '{\\rtf1 my results\\par}' >"$folder/Rating.dat"
rm "$folder/vr.bmp"
rm "$folder/pl.bmp"
ln -s "$scratch/nowhere.bmp" "$folder/pl.bmp"
rm "$folder/bon.bmp"
launch "PLIMTOK_HOME=$folder" -- || bad "the launcher failed on a player's folder"
[ "$(cat "$folder/nebo.bmp")" = "my own sky" ] || bad "the player's nebo.bmp was overwritten"
[ "$(cat "$folder/Rating.dat")" = '{\rtf1 my results\par}' ] || bad "Rating.dat was overwritten"
[ -L "$folder/pl.bmp" ] && [ ! -e "$scratch/nowhere.bmp" ] || bad "the player's link was replaced"
cmp -s "$assets/vr.bmp" "$folder/vr.bmp" || bad "the missing vr.bmp did not come back"
cmp -s "$assets/bon.bmp" "$folder/bon.bmp" || bad "the missing bon.bmp did not come back"

# Without its pictures it says so and starts nothing.
if launch "HOME=$scratch/nopictures" "PLIMTOK_PICTURES=$scratch/missing" -- 2>"$scratch/err"; then
    bad "the launcher went on without pictures"
fi
[ ! -e "$record" ] || bad "the game started without pictures"
grep -q 'picture folder' "$scratch/err" || bad "no message about the missing pictures"

# PLIMTOK_PICTURES and PLIMTOK_BINARY choose another game and picture set.
other=$scratch/other
mkdir -p "$other/pictures"
printf 'another sky' >"$other/pictures/nebo.bmp"
cp "$prefix/bin/plimtok" "$other/game"
launch "PLIMTOK_HOME=$other/folder" "PLIMTOK_PICTURES=$other/pictures" \
    "PLIMTOK_BINARY=$other/game" -- || bad "the launcher failed with another game"
[ "$(recorded folder)" = "$other/folder" ] || bad "the other game did not run in its folder"
[ "$(cat "$other/folder/nebo.bmp" 2>/dev/null)" = "another sky" ] ||
    bad "the other picture set was not used"

if [ "$failures" -gt 0 ]; then
    echo "$failures problems with the launcher" >&2
    exit 1
fi
echo "passed"
