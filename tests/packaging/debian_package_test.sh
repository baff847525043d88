#!/usr/bin/env bash
# Builds the Debian package with CPack into a scratch folder and reads it back: its name and
# version, the dependencies on SDL2's runtime packages and the fonts, and the files it installs.
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "debian package: $*" >&2; exit 1; }
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.txt" 2>&1 || { cat "$work/cpack.txt"; fail "cpack failed"; }
deb="$(ls "$work"/*.deb)"
[ "$(dpkg-deb -f "$deb" Package)" = velmoor ] || fail "the package is not called velmoor"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-dejavu-core \
         fonts-liberation2; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "does not depend on $p: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files.txt"
for f in ./usr/bin/velmoor ./usr/share/applications/org.velmoor.Velmoor.desktop \
         ./usr/share/metainfo/org.velmoor.Velmoor.metainfo.xml ./usr/share/man/man6/velmoor.6 \
         ./usr/share/icons/hicolor/256x256/apps/org.velmoor.Velmoor.png ./usr/share/velmoor/data/ini/ini.ini \
         ./usr/share/velmoor/tiled/velmoor.js; do
  grep -qx "$f" "$work/files.txt" || fail "$f is not in the package"
done
! grep -q '/data/LOG' "$work/files.txt" || fail "the demo's log folder is in the package"
echo "debian package test passed: $(basename "$deb") ($(wc -l <"$work/files.txt") entries)"
