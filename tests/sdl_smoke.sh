#!/usr/bin/env bash
# Starts the real SDL2 backend in a virtual X server on the bundled data and checks that it draws
# the boot screen and ends cleanly.
set -euo pipefail
binary="$1"
data_root="$(cd "$2/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
XDG_DATA_HOME="$work/profile" "$binary" --data "$data_root" --windowed --frames 30 \
    --screenshot "$work/shot.png" --dump "$work/dump.json"
test -s "$work/shot.png" || { echo "no screenshot written"; exit 1; }
grep -q '"current_world": "intro.worldmap"' "$work/dump.json" || { echo "intro world not loaded"; cat "$work/dump.json"; exit 1; }
echo "sdl backend smoke test passed"
