#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-installed-files.sh ROOT: checks, file by file, an installed PLIMTOK
# under ROOT (a DESTDIR or an unpacked package, with the prefix /usr): every
# file the desktop needs is there, is the one shipped, and nothing else is.
#
#   PLIMTOK_SOURCE_DIR       the source tree, to compare against
#   PLIMTOK_METAINFO_FILE    the metainfo file as configured in the build
#   PLIMTOK_VERSION          the version the metainfo must name as released
#   PLIMTOK_INSTALL_BINDIR, PLIMTOK_INSTALL_PICTUREDIR
#                            where the programs and the pictures are, under
#                            /usr (default bin and share/plimtok)
#   PLIMTOK_DEBIAN_PACKAGE   when 1, ROOT is the Debian package: its
#                            copyright file, changelog and README are expected too
set -euo pipefail
: "${PLIMTOK_SOURCE_DIR:?}" "${PLIMTOK_METAINFO_FILE:?}" "${PLIMTOK_VERSION:?}"
root=$1
usr=$root/usr
bindir=${PLIMTOK_INSTALL_BINDIR:-bin}
picturedir=${PLIMTOK_INSTALL_PICTUREDIR:-share/plimtok}
source=$PLIMTOK_SOURCE_DIR
app_id=org.plimtok.plimtok
failures=0

bad() {
    echo "WRONG: $*" >&2
    failures=$((failures + 1))
}

expected=()
expect() { expected+=("$1"); }

# the same bytes as in the source tree
same_as() { # INSTALLED SHIPPED
    expect "$1"
    cmp -s "$usr/$1" "$2" || bad "$1 is missing or differs from $2"
}

# The program and its launcher, both executable.
expect "$bindir/plimtok"
[ -x "$usr/$bindir/plimtok" ] || bad "$bindir/plimtok is missing or not executable"
file -b "$usr/$bindir/plimtok" 2>/dev/null | grep '^ELF .* executable' >/dev/null ||
    bad "$bindir/plimtok is not an executable program"
expect "$bindir/plimtok-results"
file -b "$usr/$bindir/plimtok-results" 2>/dev/null | grep '^ELF .* executable' >/dev/null ||
    bad "$bindir/plimtok-results is not an executable program"
launcher=$bindir/plimtok-launcher
expect "$launcher"
[ -x "$usr/$launcher" ] || bad "$launcher is missing or not executable"
# The launcher as in the source tree, but for where it looks for the pictures:
# the installed one looks where they are installed.
pictures_line='^pictures=\${PLIMTOK_PICTURES:-"\$here/\(.*\)"}$'
diff <(sed "\\|$pictures_line|d" "$source/packaging/plimtok-launcher") \
    <(sed "\\|$pictures_line|d" "$usr/$launcher" 2>/dev/null) >/dev/null ||
    bad "$launcher differs from packaging/plimtok-launcher"
from_launcher=$(sed -n "s|$pictures_line|\1|p" "$usr/$launcher" 2>/dev/null)
[ -n "$from_launcher" ] && [ "$(cd "$usr/$bindir/$from_launcher" 2>/dev/null && pwd -P)" = \
    "$(cd "$usr/$picturedir" 2>/dev/null && pwd -P)" ] ||
    bad "$launcher looks for the pictures in $bindir/$from_launcher, not in $picturedir"

# The pictures the launcher copies into each player's folder.
for name in nebo pl vr vis bon begin boom; do
    same_as "$picturedir/$name.bmp" "$source/assets/$name.bmp"
    [ "$name" = boom ] || same_as "$picturedir/${name}CB.bmp" "$source/assets/${name}CB.bmp"
done

# A manual page for every program, in section 6 (games); the Debian
# package compresses them.
while read -r program; do
    page=share/man/man6/$program.6
    if [ -f "$usr/$page.gz" ]; then
        expect "$page.gz"
        cmp -s <(gzip -dc "$usr/$page.gz") "$source/packaging/man/$program.6" ||
            bad "$page.gz differs from packaging/man/$program.6"
    else
        same_as "$page" "$source/packaging/man/$program.6"
    fi
done < <(cd "$usr/$bindir" 2>/dev/null && ls)

# The results server, where it was built: an administrator's program in
# sbin with its page in section 8.
if [ -e "$usr/sbin/plimtok-server" ]; then
    expect sbin/plimtok-server
    file -b "$usr/sbin/plimtok-server" 2>/dev/null | grep '^ELF .* executable' >/dev/null ||
        bad "sbin/plimtok-server is not an executable program"
    page=share/man/man8/plimtok-server.8
    if [ -f "$usr/$page.gz" ]; then
        expect "$page.gz"
        cmp -s <(gzip -dc "$usr/$page.gz") "$source/packaging/man/plimtok-server.8" ||
            bad "$page.gz differs from packaging/man/plimtok-server.8"
    else
        same_as "$page" "$source/packaging/man/plimtok-server.8"
    fi
fi

# The Debian package's own documents.
if [ "${PLIMTOK_DEBIAN_PACKAGE:-0}" = 1 ]; then
    doc=share/doc/plimtok
    same_as "$doc/copyright" "$source/debian/copyright"
    for compressed in changelog README.md; do
        expect "$doc/$compressed.gz"
        source_file=$source/$compressed
        [ "$compressed" != changelog ] || source_file=$source/debian/changelog
        cmp -s <(gzip -dc "$usr/$doc/$compressed.gz" 2>/dev/null) "$source_file" ||
            bad "$doc/$compressed.gz differs from $source_file"
    done
fi

# The icon, in every size of the hicolor theme we ship, each its size.
for size in 16 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/plimtok.png
    same_as "$icon" "$source/resources/icons/hicolor/${size}x${size}/apps/plimtok.png"
    file -b "$usr/$icon" 2>/dev/null | grep "^PNG image data, $size x $size," >/dev/null ||
        bad "$icon is not a $size x $size PNG"
done

# The desktop entry: it starts the launcher, shows the icon, sits in the
# games menu, and speaks Russian and English.
desktop=share/applications/$app_id.desktop
same_as "$desktop" "$source/packaging/$app_id.desktop"
# A key of the main group, not of the actions after it.
entry() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$usr/$desktop" 2>/dev/null; }
[ "$(entry Exec)" = plimtok-launcher ] || bad "$desktop does not run plimtok-launcher"
[ -x "$usr/$bindir/$(entry TryExec)" ] || bad "$desktop: TryExec names no installed program"
[ "$(entry Icon)" = plimtok ] || bad "$desktop: the icon is not plimtok"
# The action "Рейтинг" starts the results window through the launcher.
[ "$(entry Actions)" = "results;" ] || bad "$desktop: no action for the results"
[ "$(sed -n '/^\[Desktop Action results\]/,$p' "$usr/$desktop" | sed -n 's/^Exec=//p')" = \
    "plimtok-launcher --results" ] || bad "$desktop: the results action does not run the launcher"
[ "$(entry Categories)" = "Game;ArcadeGame;" ] || bad "$desktop: categories"
for key in Name Comment; do
    [ -n "$(entry "$key")" ] || bad "$desktop: no English $key"
    # Cyrillic letters are the UTF-8 sequences D0 xx and D1 xx.
    entry "$key\\[ru\\]" | LC_ALL=C grep -q $'[\xd0\xd1][\x80-\xbf]' ||
        bad "$desktop: no Russian $key"
done

# With the results program: the replay files' MIME type, and the entry that
# opens them in its watcher.
if [ -e "$usr/$bindir/plimtok-results" ]; then
    handler=share/applications/$app_id-results.desktop
    same_as "$handler" "$source/packaging/$app_id-results.desktop"
    handler_entry() { sed -n "s/^$1=//p" "$usr/$handler" 2>/dev/null; }
    [ "$(handler_entry Exec)" = "plimtok-results --watch %f" ] ||
        bad "$handler does not run plimtok-results --watch %f"
    [ "$(handler_entry MimeType)" = "application/x-plimtok-replay;" ] ||
        bad "$handler does not name application/x-plimtok-replay"
    same_as "share/mime/packages/$app_id.xml" "$source/packaging/$app_id.mime.xml"
fi

# The AppStream metainfo: names the desktop entry, a screenshot and the release.
metainfo=share/metainfo/$app_id.metainfo.xml
same_as "$metainfo" "$PLIMTOK_METAINFO_FILE"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$usr/$metainfo" ||
    bad "$metainfo does not name $app_id.desktop"
grep -q '<screenshot type="default">' "$usr/$metainfo" || bad "$metainfo has no screenshot"
grep -q "<release version=\"$PLIMTOK_VERSION\"" "$usr/$metainfo" ||
    bad "$metainfo does not name the release $PLIMTOK_VERSION"

# Nothing else.
unexpected=$(cd "$usr" && find . ! -type d | sed 's|^\./||' | sort |
    comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$unexpected" ] || bad "files nobody expects: $unexpected"
outside=$(cd "$root" && find . ! -type d ! -path './usr/*')
[ -z "$outside" ] || bad "files outside /usr: $outside"

if [ "$failures" -gt 0 ]; then
    echo "$failures problems in the files installed under $root" >&2
    exit 1
fi
echo "all ${#expected[@]} installed files are in place"
