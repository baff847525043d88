#!/usr/bin/env bash
# Installs the build into scratch DESTDIRs under two prefixes, checks what is installed, runs the
# desktop's validators on the launcher and the AppStream metadata, reads the manual page, and plays
# the installed game headless from another folder: it finds its demo game beside itself and writes
# nothing below the prefix.
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "installed game: $*" >&2; exit 1; }
id=org.velmoor.Velmoor

for prefix in /usr /opt/velmoor; do
  root="$work/root$prefix"
  DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >/dev/null
  for f in bin/velmoor share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/velmoor.6 \
           share/velmoor/data/ini/ini.ini share/velmoor/data/worlds/intro.worldmap share/velmoor/velmoor.html \
           share/velmoor/data/icons/velmoor-128.png share/velmoor/tiled/velmoor.js share/velmoor/tiled/velmoor_keys.json; do
    [ -e "$root/$f" ] || fail "$prefix/$f is not installed"
  done
  for size in 16 32 48 64 128 256; do
    [ -e "$root/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no $size pixel icon"
  done
  [ ! -e "$root/share/velmoor/data/LOG" ] || fail "the demo's log folder is installed"
  grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" || fail "metainfo without release $version"
  grep -q "\"velmoor $version\"" "$root/share/man/man6/velmoor.6" || fail "manual page without version $version"
  desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate refused the launcher"
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" 2>&1 \
    || { cat "$work/appstream.txt"; fail "appstreamcli refused the metainfo"; }
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/share/man/man6/velmoor.6" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
  [ "$("$root/bin/velmoor" --version)" = "velmoor $version" ] || fail "--version is not velmoor $version"

  # Played from another folder, without --data, as a user: everything it writes goes to the XDG
  # folders, nothing below the prefix changes.
  mkdir -p "$work/elsewhere" "$work/home"
  (cd "$work/root" && find . -printf '%p %s %T@\n' | sort) >"$work/before.txt"
  (cd "$work/elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
     XDG_CONFIG_HOME="$work/home/config" "$root/bin/velmoor" --headless --frames 90 --dump "$work/dump.json" \
     >"$work/out.txt" 2>&1) || { cat "$work/out.txt"; fail "the installed game did not run"; }
  (cd "$work/root" && find . -printf '%p %s %T@\n' | sort) >"$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >&2 || fail "the game wrote below the prefix $prefix"
  grep -q "\"base_dir\": \"$root/share/velmoor/\"" "$work/dump.json" || fail "the game did not play the installed data"
  grep -q '"current_world": "intro.worldmap"' "$work/dump.json" || fail "the title was not loaded"
  [ -e "$work/home/data/velmoor/KEY" ] || fail "no save folder in XDG_DATA_HOME"
  [ ! -s "$work/out.txt" ] || { cat "$work/out.txt"; fail "the installed game printed problems"; }
  rm -rf "$work/root" "$work/home" "$work/dump.json"
done
echo "installed game test passed"
