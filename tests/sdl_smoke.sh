#!/usr/bin/env bash
# Starts the real SDL2 backend in a virtual X server on the bundled data and checks that it draws
# the boot screen and ends cleanly, and that a close request ends the game at once.
set -euo pipefail
binary="$1"
data_root="$(cd "$2/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
XDG_DATA_HOME="$work/profile" "$binary" --data "$data_root" --windowed --frames 30 \
    --screenshot "$work/shot.png" --dump "$work/dump.json"
test -s "$work/shot.png" || { echo "no screenshot written"; exit 1; }
grep -q '"current_world": "intro.worldmap"' "$work/dump.json" || { echo "intro world not loaded"; cat "$work/dump.json"; exit 1; }
# The window's close request at pass 5 ends the run before its pass 200 writes anything.
printf '5 window close\n200 dump %s\n' "$work/late.json" >"$work/close.txt"
XDG_DATA_HOME="$work/profile" "$binary" --data "$data_root" --frames 400 --input "$work/close.txt" \
    --dump "$work/closed.json"
test -s "$work/closed.json" || { echo "the closed game wrote no dump"; exit 1; }
test ! -e "$work/late.json" || { echo "the close request did not end the game"; exit 1; }
echo "sdl backend smoke test passed"
