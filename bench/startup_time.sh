#!/usr/bin/env bash
# Wall time of a whole headless run to the first frame of the title (start-up, one pass, exit), on
# the demo data, over several runs.
#   usage: bench/startup_time.sh [VELMOOR_BINARY] [RUNS]      (RUNS default 10)
# Target: under 150 ms. On a busy machine the minimum is the figure to trust.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$(dirname "$0")/velmoor_binary.sh"
bin="${1:-}"
runs="${2:-10}"
bin="$(velmoor_binary startup_time.sh "$bin")" || exit 2
scratch="$(mktemp -d "${TMPDIR:-/tmp}/velmoor-startup.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$scratch"
"$bin" --data "$root" --headless --frames 1 >/dev/null 2>&1  # the profile folder and its key exist from here on
times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$bin" --data "$root" --headless --frames 1 >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
done
python3 -c "
import statistics, sys
v = sorted(int(x) for x in sys.argv[1:])
print(f'headless start-up to the first frame, {len(v)} runs: min {v[0]} ms, median {statistics.median(v):.0f} ms, max {v[-1]} ms (target: under 150 ms)')
" "${times[@]}"
