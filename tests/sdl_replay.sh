#!/usr/bin/env bash
# A windowed run in a virtual X server, played with real key presses (xdotool) and ended by a
# signal, is recorded; its journal replayed headless and in a window reaches the recorded dump and
# exit status, and turns into an input script of the keys pressed.
set -euo pipefail
binary="$1"
data_root="$(cd "$2/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/profile" XDG_STATE_HOME="$work/state"
"$binary" --data "$data_root" --windowed --record "$work/run.journal" --dump "$work/recorded.json" 2>"$work/recorded.log" &
pid=$!
window="$(xdotool search --sync --pid "$pid" | head -1)"
xdotool windowfocus --sync "$window"
# Leave the title for a new game, walk about the town, then end the run as `kill` does.
xdotool key --delay 300 space space
xdotool keydown --delay 400 Right keyup Right keydown --delay 400 Down keyup Down
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
test "$status" -eq 143 || { echo "the recorded run ended with $status"; cat "$work/recorded.log"; exit 1; }
grep -q ' K+57' "$work/run.journal" || { echo "the journal holds no press of SPACE"; head -c 2000 "$work/run.journal"; exit 1; }
grep -q ' T15' "$work/run.journal" || { echo "the journal does not end with the signal"; exit 1; }

same_dump() {
    python3 - "$1" "$2" <<'PY'
import json, sys
def comparable(path):
    d = json.load(open(path))
    for f in ("dump_path", "screenshot_path"): d["options"].pop(f, None)
    d["run"].pop("home_dir", None); d["settings"].pop("engine_snap_shot", None)
    return d
a, b = comparable(sys.argv[1]), comparable(sys.argv[2])
if a != b:
    for group in a:
        if a[group] != b.get(group): print("differs:", group, str(a[group])[:300], "|", str(b.get(group))[:300])
    sys.exit(1)
PY
}
for how in headless windowed; do
    flag=""
    [ "$how" = windowed ] && flag="--windowed"
    status=0
    "$binary" --replay "$work/run.journal" $flag --dump "$work/$how.json" 2>"$work/$how.log" || status=$?
    test "$status" -eq 143 || { echo "the $how replay ended with $status"; cat "$work/$how.log"; exit 1; }
    same_dump "$work/recorded.json" "$work/$how.json" || { echo "the $how replay reached another state"; exit 1; }
done
"$binary" --replay "$work/run.journal" --to-script "$work/keys.txt"
grep -q ' key SPACE down' "$work/keys.txt" || { echo "the script lacks the key presses"; cat "$work/keys.txt"; exit 1; }
echo "sdl replay test passed"
