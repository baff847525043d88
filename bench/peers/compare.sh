#!/usr/bin/env bash
# The LÖVE sprite scene (love-sprites/) and its Velmoor twin (gen_scene.py) side by side:
# interleaved pairs of runs under xvfb-run, frames per second counted from outside either program
# by the present-clock shim, then the Velmoor / LÖVE ratio per sprite count. Ratios of interleaved
# runs survive the speed drift of a shared machine; single absolute figures do not.
#   usage: bench/peers/compare.sh [VELMOOR_BINARY] [REPS] [CASES]
#   VELMOOR_BINARY  default: build/release/velmoor, else build/test/velmoor
#   REPS            pairs per case (default 5)
#   CASES           "N:FRAMES ..." (default "300:300 2000:100 10000:40 50000:15")
# Prints the CSV (n, rep, love_fps, velmoor_fps, ratio_velmoor_over_love), then one summary line
# per N. Target: a ratio of at least 2.0 at every N, with LP_NUM_THREADS=2 and with 1 (the
# environment reaches both programs; set it for llvmpipe's number of drawing threads).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="${1:-}"
reps="${2:-5}"
cases="${3:-300:300 2000:100 10000:40 50000:15}"
if [ -z "$bin" ]; then
    for candidate in "$root/build/release/velmoor" "$root/build/test/velmoor"; do
        [ -x "$candidate" ] && { bin="$candidate"; break; }
    done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "compare.sh: no Velmoor binary (build one, or name it)" >&2; exit 2; }
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"

# LÖVE, Xvfb and a C compiler for the shim, from Debian's packages when missing.
missing=()
command -v love >/dev/null || missing+=(love)
command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
command -v cc >/dev/null || missing+=(gcc libc6-dev)
if [ ${#missing[@]} -gt 0 ]; then
    echo "compare.sh: installing ${missing[*]}" >&2
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq >&2
    "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >&2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/velmoor-peers.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
cc -O2 -shared -fPIC -o "$scratch/present_clock.so" "$here/present_clock.c" -ldl
export XDG_DATA_HOME="$scratch/profile" SDL_AUDIODRIVER=dummy PRESENT_CLOCK_START=10
screen="-screen 0 1024x768x24"
fps() { sed -n 's/.*present_clock .*fps=\([0-9.]*\).*/\1/p' "$1" | tail -1; }

csv="$scratch/results.csv"
echo "n,rep,love_fps,velmoor_fps,ratio_velmoor_over_love" | tee "$csv"
for c in $cases; do
    n="${c%%:*}"
    frames="${c##*:}"
    python3 "$here/gen_scene.py" "$scratch/scene$n" "$n"
    run_love() {
        PRESENT_CLOCK_END=$frames LD_PRELOAD="$scratch/present_clock.so" \
            xvfb-run -a -s "$screen" love "$here/love-sprites" "$n" "$frames" >"$scratch/love.out" 2>&1 || true
    }
    run_velmoor() {
        PRESENT_CLOCK_END=$frames LD_PRELOAD="$scratch/present_clock.so" \
            xvfb-run -a -s "$screen" "$bin" --data "$scratch/scene$n" --windowed --frames "$((frames + 5))" \
            >"$scratch/velmoor.out" 2>&1 || true
    }
    for r in $(seq 1 "$reps"); do
        # Alternate which engine goes first, so a drift of the machine's speed hits both alike.
        if [ $((r % 2)) -eq 1 ]; then run_love; run_velmoor; else run_velmoor; run_love; fi
        lf="$(fps "$scratch/love.out")"
        vf="$(fps "$scratch/velmoor.out")"
        ratio=""
        [ -z "$lf" ] && { echo "compare.sh: LÖVE gave no frame rate:" >&2; tail -5 "$scratch/love.out" >&2; }
        [ -z "$vf" ] && { echo "compare.sh: Velmoor gave no frame rate:" >&2; tail -5 "$scratch/velmoor.out" >&2; }
        [ -n "$lf" ] && [ -n "$vf" ] && ratio="$(python3 -c "print(f'{$vf / $lf:.3f}')")"
        echo "$n,$r,$lf,$vf,$ratio" | tee -a "$csv"
    done
done
echo
echo "Velmoor / LÖVE frame-rate ratio per sprite count (target: at least 2.0; LP_NUM_THREADS=${LP_NUM_THREADS:-unset}):"
python3 "$here/summarise.py" "$csv" n ratio_velmoor_over_love
