#!/usr/bin/env bash
# Frames per second of demo worlds under xvfb-run at 1280x720 with VSYNC 0, counted from outside the
# program by the present-clock shim, over several runs per world; then where the time goes in the
# biggest world measured (and the slowest, when it misses the target), by shared object, thread
# and function, from one run under perf record.
#   usage: bench/world_fps.sh [VELMOOR_BINARY] [FRAMES] [WORLD...]
#   VELMOOR_BINARY  default: build/release/velmoor, else build/test/velmoor
#   FRAMES          frames timed per run (default 600), after 30 frames of warm-up
#   WORLD...        world map file names (default: every *.worldmap in data/worlds/, listed now)
#   environment     RUNS (runs per world, default 5), TARGET (fps, default 60), BREAKDOWN=0 (no perf),
#                   BEFORE=BINARY (a second binary, run interleaved with the first: the table adds the
#                   frame-rate ratio first / BEFORE per world, min / median / max of the pairs),
#                   SHADED=1 (also llvmpipe's count of shaded pixels per frame, as pixels shaded per
#                   screen pixel, the median of frames 40-60 of one run; LP_NUM_THREADS is kept)
# The figures include the X server's copy of each frame only as far as presenting waits for it;
# perf sees the Velmoor process alone. No input is given: the player stands where the world puts it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
. "$(dirname "$0")/velmoor_binary.sh"
bin="${1:-}"
frames="${2:-600}"
shift $(($# > 2 ? 2 : $#))
runs="${RUNS:-5}"
target="${TARGET:-60}"
warmup=30
bin="$(velmoor_binary world_fps.sh "$bin")" || exit 2
before="${BEFORE:-}"
[ -z "$before" ] || [ -x "$before" ] || { echo "world_fps.sh: BEFORE=$before cannot run" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "world_fps.sh: needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 2; }
command -v cc >/dev/null || { echo "world_fps.sh: needs a C compiler for the shim" >&2; exit 2; }

worlds=("$@")
if [ ${#worlds[@]} -eq 0 ]; then
    for file in "$root"/data/worlds/*.worldmap; do worlds+=("$(basename "$file")"); done
fi
[ ${#worlds[@]} -gt 0 ] || { echo "world_fps.sh: no worlds in $root/data/worlds" >&2; exit 2; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/velmoor-worldfps.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
cc -O2 -shared -fPIC -o "$scratch/present_clock.so" "$here/peers/present_clock.c" -ldl

# A data tree that links to the demo data but has its own configuration (VSYNC 0, 1280x720) and
# its own log folder, so nothing in the repository changes.
mkdir -p "$scratch/tree/data"
for entry in "$root"/data/*; do
    name="$(basename "$entry")"
    case "$name" in
    ini) cp -r "$entry" "$scratch/tree/data/ini" ;;
    LOG) mkdir -p "$scratch/tree/data/LOG" ;;
    *) ln -s "$entry" "$scratch/tree/data/$name" ;;
    esac
done
python3 - "$scratch/tree/data/ini/ini.ini" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, newline="").read().split("\r\n")
wanted = {"VSYNC": "0", "ENGINE_INTERNAL_SCREEN_W": "1280", "ENGINE_INTERNAL_SCREEN_H": "720"}
seen = set()
# Strict pairs: a key line, then its value line.
for i in range(0, len(lines) - 1, 2):
    if lines[i] in wanted:
        lines[i + 1] = wanted[lines[i]]
        seen.add(lines[i])
tail = [x for k, v in wanted.items() if k not in seen for x in (k, v)]
if lines and lines[-1] == "":
    lines = lines[:-1] + tail + [""]
else:
    lines += tail
open(path, "w", newline="").write("\r\n".join(lines))
PY

export XDG_DATA_HOME="$scratch/profile" SDL_AUDIODRIVER=dummy
screen="-screen 0 1280x720x24"
set_args() { velmoor_args=(--data "$scratch/tree" --windowed --world "$1" --frames "$((warmup + frames + 5))"); }

summary="$scratch/summary.txt"
: >"$summary"
# One timed run of binary $1 in world $2: prints its frame rate, or nothing.
timed_run() {
    # A fresh profile each run: no snapshot or save of an earlier run changes the world.
    rm -rf "$scratch/profile"
    set_args "$2"
    PRESENT_CLOCK_START=$warmup PRESENT_CLOCK_END=$((warmup + frames)) LD_PRELOAD="$scratch/present_clock.so" \
        xvfb-run -a -s "$screen" "$1" "${velmoor_args[@]}" >"$scratch/run.out" 2>&1 || true
    sed -n 's/.*present_clock .*fps=\([0-9.]*\).*/\1/p' "$scratch/run.out" | tail -1
}
# Pixels shaded per screen pixel by binary $1 in world $2 (llvmpipe's own counter, which does not
# depend on how busy the machine is): the median of frames 40-60.
shaded_run() {
    rm -rf "$scratch/profile" "$scratch/hud"
    mkdir -p "$scratch/hud"
    velmoor_args=(--data "$scratch/tree" --windowed --world "$2" --frames 65)
    GALLIUM_HUD=ps-invocations GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_DUMP_DIR="$scratch/hud" \
        xvfb-run -a -s "$screen" "$1" "${velmoor_args[@]}" >"$scratch/run.out" 2>&1 || true
    python3 -c "
import statistics, sys
values = [float(x) for x in open(sys.argv[1]).read().split()][40:61]
print(f'{statistics.median(values) / (1280 * 720):.2f}' if values else '-')" "$scratch/hud/ps_invocations" 2>/dev/null || echo -
}
for world in "${worlds[@]}"; do
    results=()
    ratios=()
    for r in $(seq 1 "$runs"); do
        # With a second binary, the pair alternates which goes first, so a drift of the machine's
        # speed hits both alike.
        if [ -n "$before" ] && [ $((r % 2)) -eq 0 ]; then
            b="$(timed_run "$before" "$world")"
            f="$(timed_run "$bin" "$world")"
        else
            f="$(timed_run "$bin" "$world")"
            b=""
            [ -z "$before" ] || b="$(timed_run "$before" "$world")"
        fi
        if [ -z "$f" ]; then
            echo "$world run $r gave no frame rate:" >&2
            tail -5 "$scratch/run.out" >&2
            continue
        fi
        results+=("$f")
        if [ -n "$b" ]; then
            ratios+=("$(python3 -c "print(f'{$f / $b:.3f}')")")
            echo "$world run $r: $f fps, before $b fps"
        else
            echo "$world run $r: $f fps"
        fi
    done
    shaded="- -"
    if [ "${SHADED:-0}" = 1 ]; then
        shaded="$(shaded_run "$bin" "$world") -"
        [ -z "$before" ] || shaded="$(shaded_run "$bin" "$world") $(shaded_run "$before" "$world")"
    fi
    [ ${#results[@]} -gt 0 ] || { echo "$world - | $shaded |" >>"$summary"; continue; }
    echo "$world ${results[*]} | $shaded | ${ratios[*]}" >>"$summary"
done

echo
python3 - "$summary" "$target" "$root/data/worlds" <<'PY'
import os, statistics, sys
summary, target, folder = sys.argv[1], float(sys.argv[2]), sys.argv[3]
print(f"frames per second by world (target: at least {target:g}); shaded: pixels shaded per screen pixel,")
print("after (before); ratio: frame rate over the BEFORE binary's in interleaved pairs, min / median / max")
print(f"{'world':<34} {'KiB':>5} {'runs':>4} {'min':>7} {'median':>7} {'max':>7} {'shaded':>12} {'ratio':>19}")
worst = None
for line in open(summary):
    head, shaded, ratios = (line.split("|") + ["", ""])[:3]
    world, *values = head.split()
    after, before = shaded.split()
    shaded_text = "" if after == "-" else after + ("" if before == "-" else f" ({before})")
    r = sorted(float(x) for x in ratios.split())
    ratio_text = f"{r[0]:.2f} / {statistics.median(r):.2f} / {r[-1]:.2f}" if r else ""
    size = os.path.getsize(os.path.join(folder, world)) / 1024 if os.path.exists(os.path.join(folder, world)) else 0
    if values == ["-"]:
        print(f"{world:<34} {size:5.0f}    0  (no frame rate){'':>14} {shaded_text:>12}")
        continue
    v = sorted(float(x) for x in values)
    m = statistics.median(v)
    print(f"{world:<34} {size:5.0f} {len(v):4d} {v[0]:7.1f} {m:7.1f} {v[-1]:7.1f} {shaded_text:>12} {ratio_text:>19}"
          + ("" if m >= target else "  MISSES"))
    if worst is None or m < worst[1]:
        worst = (world, m)
if worst:
    print(f"slowest: {worst[0]}, median {worst[1]:.1f} fps")
    if worst[1] < target:
        open(summary + ".slowest", "w").write(worst[0])
PY

# Where the time goes in the biggest world measured (by file size), and in the slowest one when
# it misses the target: one run each under perf record, samples grouped by shared object, by
# thread and by our functions.
[ "${BREAKDOWN:-1}" = 0 ] && exit 0
if ! command -v perf >/dev/null; then
    echo "breakdown: perf is not installed (apt-get install linux-perf); no breakdown"
    exit 0
fi
biggest="$(for w in "${worlds[@]}"; do [ -f "$root/data/worlds/$w" ] && echo "$(stat -c %s "$root/data/worlds/$w") $w"; done \
    | sort -n | tail -1 | cut -d' ' -f2)"
[ -n "$biggest" ] || biggest="${worlds[0]}"
examined=("$biggest")
slowest="$(cat "$summary.slowest" 2>/dev/null || true)"
[ -n "$slowest" ] && [ "$slowest" != "$biggest" ] && examined+=("$slowest")
for world in "${examined[@]}"; do
echo
echo "breakdown of $world:"
rm -rf "$scratch/profile" "$scratch/perf.data"
set_args "$world"
if ! xvfb-run -a -s "$screen" perf record -q -F 999 -o "$scratch/perf.data" -- "$bin" "${velmoor_args[@]}" \
        >"$scratch/perf.out" 2>&1 || [ ! -s "$scratch/perf.data" ]; then
    echo "breakdown: perf record does not work here (see below); trying perf stat"
    tail -3 "$scratch/perf.out"
    xvfb-run -a -s "$screen" perf stat -- "$bin" "${velmoor_args[@]}" 2>&1 | grep -E "task-clock|elapsed|context" \
        || echo "breakdown: perf stat does not work either; no breakdown"
    continue
fi
perf report -i "$scratch/perf.data" --sort dso --stdio 2>/dev/null | BINARY_NAME="$(basename "$bin")" python3 -c "
import os
import re, sys
groups = {}
members = {}
def group(dso):
    d = dso.lower()
    if dso == os.environ['BINARY_NAME']: return 'velmoor (our binary)'
    if any(k in d for k in ('gallium', 'swrast', 'dri', 'llvm', 'libgl', 'glapi', 'mesa')): return 'Mesa (llvmpipe/swrast, GL)'
    if 'libsdl2' in d: return 'libSDL2'
    if 'kernel' in d: return 'kernel'
    if d in ('[unknown]', '[jit]') or d.startswith('perf-'): return 'llvmpipe JIT code ([JIT], unknown)'
    return 'other'
for line in sys.stdin:
    m = re.match(r'\s*([0-9.]+)%\s+(\S+)', line)
    if m:
        g = group(m.group(2))
        groups[g] = groups.get(g, 0.0) + float(m.group(1))
        members.setdefault(g, []).append((float(m.group(1)), m.group(2)))
print('CPU samples of the Velmoor process by shared object:')
for g, p in sorted(groups.items(), key=lambda kv: -kv[1]):
    largest = ', '.join(f'{d} {q:.1f}%' for q, d in sorted(members[g], reverse=True)[:3] if q >= 0.5)
    print(f'  {p:5.1f}%  {g}' + (f'  ({largest})' if largest else ''))
"
echo "CPU samples by thread (llvmpipe draws in worker threads of its own):"
perf report -i "$scratch/perf.data" --sort comm --stdio 2>/dev/null | grep -E '^\s+[0-9.]+%' | head -6 || true
echo "functions of our binary with the most samples (share of all samples):"
perf report -i "$scratch/perf.data" --sort dso,sym --stdio 2>/dev/null \
    | grep -F " $(basename "$bin")" | grep -E '^\s+[0-9.]+%' | head -8 || true
done
