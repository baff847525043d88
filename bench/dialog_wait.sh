#!/usr/bin/env bash
# CPU use of a modal dialog's wait loop: the pause question of a demo world under xvfb-run with the
# sdl backend. An input script presses Space at pass 60, so the pause dialog waits from then on;
# the pass budget (each wait turn counts as a pass) ends the run inside the wait after TURNS turns.
# The figure: CPU time / wall time of the Velmoor process over WINDOW seconds that end half a
# second before the process does (so the dump and the exit are left out) and lie inside the wait,
# read from /proc/<pid>/stat every 50 ms (10 ms clock ticks); min/median/max of RUNS runs, and the
# main thread's share alone (the rest is SDL's other threads, audio among them).
# Subtracting the CPU time of a run without the wait from one with it was tried and dropped: the
# start-up's own CPU time varies by more than the whole wait costs.
#   usage: bench/dialog_wait.sh [VELMOOR_BINARY] [WORLD]     (WORLD default town.worldmap)
#   environment: RUNS (default 3), TURNS (wait turns, default 500), WINDOW (seconds, default 3)
# Target: under 5 % of one core.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
. "$(dirname "$0")/velmoor_binary.sh"
bin="${1:-}"
world="${2:-town.worldmap}"
runs="${RUNS:-3}"
turns="${TURNS:-500}"
window="${WINDOW:-3}"
pause_pass=60
bin="$(velmoor_binary dialog_wait.sh "$bin")" || exit 2
command -v xvfb-run >/dev/null || { echo "dialog_wait.sh: needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 2; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/velmoor-dialogwait.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
# The demo data with a log folder of its own, so nothing in the repository changes.
mkdir -p "$scratch/tree/data/LOG"
for entry in "$root"/data/*; do
    [ "$(basename "$entry")" = LOG ] || ln -s "$entry" "$scratch/tree/data/$(basename "$entry")"
done
printf '%s key SPACE down\n%s key SPACE up\n' "$pause_pass" "$((pause_pass + 2))" >"$scratch/pause.txt"

# Runs the program as its child, samples its CPU time, and prints: wall seconds, CPU seconds, tail
# wall seconds, tail CPU seconds, tail CPU seconds of the main thread alone, exit code.
cat >"$scratch/sample.py" <<'PY'
import os, subprocess, sys, time
window = float(sys.argv[1])
tick = os.sysconf("SC_CLK_TCK")
child = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def cpu_seconds(path):
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    if fields[0] == "Z":
        raise OSError("exited")
    return (int(fields[11]) + int(fields[12])) / tick
start = time.monotonic()
samples = []  # (time, CPU of the whole process, CPU of its main thread)
while child.poll() is None:
    try:
        samples.append((time.monotonic(), cpu_seconds(f"/proc/{child.pid}/stat"),
                        cpu_seconds(f"/proc/{child.pid}/task/{child.pid}/stat")))
    except (OSError, IndexError, ValueError):
        pass
    time.sleep(0.05)
wall = time.monotonic() - start
# The end of the run (the state dump, the exit) is left out: the window closes half a second
# before the last sample.
end = samples[-1][0] - 0.5 if samples else 0
inside = [s for s in samples if end - window <= s[0] <= end] or [(0, 0, 0)]
first, last = inside[0], inside[-1]
print(f"{wall:.3f} {last[1]:.3f} {last[0] - first[0]:.3f} {last[1] - first[1]:.3f} {last[2] - first[2]:.3f} "
      f"{child.returncode}")
PY

export XDG_DATA_HOME="$scratch/profile" SDL_AUDIODRIVER=dummy
# One run of PASSES passes in all: appends the sampler's figures and the game state at the end
# (2 while the pause question is still asked) to the file LABEL.
run_once() {  # $1: label, $2: passes
    rm -rf "$scratch/profile" "$scratch/dump.json"
    local line state
    line="$(xvfb-run -a -s "-screen 0 1280x720x24" python3 "$scratch/sample.py" "$window" "$bin" \
        --data "$scratch/tree" --windowed --world "$world" --input "$scratch/pause.txt" --frames "$2" \
        --dump "$scratch/dump.json")"
    state="$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['game_state'])" "$scratch/dump.json" \
        2>/dev/null || echo '?')"
    echo "$line $state" >>"$scratch/$1"
    echo "$1 run: wall, CPU, tail wall, tail CPU, tail CPU of the main thread (s), exit code, game state: $line $state"
}

for _ in $(seq 1 "$runs"); do run_once wait "$((pause_pass + 5 + turns))"; done

python3 - "$scratch/wait" "$turns" <<'PY'
import statistics, sys
def rows(path):
    return [line.split() for line in open(path)]
wait, turns = rows(sys.argv[1]), int(sys.argv[2])
bad = [r for r in wait if r[6] != "2"]
if bad:
    print(f"warning: {len(bad)} runs did not end in the pause question (game state {bad[0][6]})")
tail = [100 * float(r[3]) / float(r[2]) for r in wait if float(r[2]) > 0]
tail_main = [100 * float(r[4]) / float(r[2]) for r in wait if float(r[2]) > 0]
if tail:
    print(f"CPU use while the pause question waits ({len(tail)} runs of {turns} turns, {float(wait[0][2]):.1f} s "
          f"measured in each): min {min(tail):.2f} %, median {statistics.median(tail):.2f} %, max {max(tail):.2f} % "
          f"of one core; the main thread (the wait loop) alone: median {statistics.median(tail_main):.2f} %")
print("target: under 5 % of one core")
PY
