#!/usr/bin/env bash
# Checks the Debian package that dpkg-buildpackage made from debian/
# (./test.sh package builds it and runs this): its control fields, that its
# dependencies cover every shared library the game loads; unpacks it with
# dpkg-deb and checks every file (check-installed-files.sh). Leaves the
# unpacked tree in PLIMTOK_PACKAGE_DIR/root for the start-up test.
# Skips (77) when no package was named.
#
#   PLIMTOK_DEB            the package, plimtok_<version>_<arch>.deb
#   PLIMTOK_PACKAGE_DIR    a folder of its own, emptied first
#   and what check-installed-files.sh needs
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${PLIMTOK_PACKAGE_DIR:?}" "${PLIMTOK_VERSION:?}"
out=$PLIMTOK_PACKAGE_DIR
rm -rf "$out"
mkdir -p "$out"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

if [ -z "${PLIMTOK_DEB:-}" ]; then
    echo "SKIPPED: no package to check; ./test.sh package builds one and checks it"
    exit 77
fi
deb=$PLIMTOK_DEB
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "plimtok_${PLIMTOK_VERSION}_$arch.deb" ] ||
    fail "$deb is not named plimtok_${PLIMTOK_VERSION}_$arch.deb"
[ -f "$deb" ] || fail "no $deb"

echo "-- control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = plimtok ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$PLIMTOK_VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "Maintainer or Description"
depends=$(field Depends)
echo "Depends: $depends"
# No library names the platform plugins: without them no window opens.
case ", $depends," in
*", qt6-qpa-plugins,"* | *", qt6-qpa-plugins "*) ;;
*) fail "the package does not depend on qt6-qpa-plugins, which draws its window" ;;
esac

echo "-- unpacking with dpkg-deb"
dpkg-deb -x "$deb" "$out/root"
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"

echo "-- every library the game loads comes from a package it depends on"
binary=$out/root/usr/games/plimtok
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "the game needs no shared library?"
# Where the dynamic loader finds each one here.
loaded=$(ldd "$binary")
# With merged /usr a file is registered under either name.
names_of() { printf '%s\n' "$1" "${1#/usr}" "/usr$1" "$(readlink -f "$1")"; }
declare -A path_of
names=()
for library in $needed; do
    # "name => path (address)", or for the dynamic loader itself "path (address)".
    path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" {print $3; exit}
        { n = split($1, part, "/") } n > 1 && part[n] == lib {print $1; exit}' <<<"$loaded")
    [ -n "$path" ] || fail "$library is not installed here"
    path_of[$library]=$path
    mapfile -t -O ${#names[@]} names < <(names_of "$path")
done
# One dpkg -S for every name: lines "package[:arch]: path".
shipped_by=$(dpkg -S "${names[@]}" 2>/dev/null || true)
# The package that ships a file.
owner_of() {
    local name
    while read -r name; do
        awk -v path="$name" '{ i = index($0, ": ") }
            i && substr($0, i + 2) == path { owner = substr($0, 1, i - 1); sub(/:.*/, "", owner); print owner; exit }' \
            <<<"$shipped_by" | grep . && return 0
    done < <(names_of "$1")
    return 1
}
for library in $needed; do
    path=${path_of[$library]}
    owner=$(owner_of "$path") || fail "no package ships $path"
    case ", $depends," in
    *", $owner "* | *", $owner,"*) echo "$library: $owner" ;;
    *) fail "$library comes from $owner, which the package does not depend on" ;;
    esac
done
grep '^libQt6Widgets' <<<"$needed" >/dev/null || fail "the game does not link Qt Widgets?"

echo "-- the files"
PLIMTOK_INSTALL_BINDIR=games PLIMTOK_INSTALL_PICTUREDIR=share/games/plimtok PLIMTOK_DEBIAN_PACKAGE=1 \
    bash "$here/check-installed-files.sh" "$out/root"
