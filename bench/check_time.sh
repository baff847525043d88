#!/usr/bin/env bash
# Wall time of `velmoor --check` over the whole demo data tree (every world, definition, picture,
# sound and text it names), over several runs.
#   usage: bench/check_time.sh [VELMOOR_BINARY] [RUNS]      (RUNS default 10)
# Target: under 1 s. On a busy machine the minimum is the figure to trust.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$(dirname "$0")/velmoor_binary.sh"
bin="${1:-}"
runs="${2:-10}"
bin="$(velmoor_binary check_time.sh "$bin")" || exit 2
scratch="$(mktemp -d "${TMPDIR:-/tmp}/velmoor-check.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$scratch"
summary="$("$bin" --check --data "$root" | tail -n 1)"
times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$bin" --check --data "$root" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
done
python3 -c "
import statistics, sys
v = sorted(int(x) for x in sys.argv[2:])
print(f'{sys.argv[1]}')
print(f'the whole demo checked, {len(v)} runs: min {v[0]} ms, median {statistics.median(v):.0f} ms, max {v[-1]} ms (target: under 1000 ms)')
" "$summary" "${times[@]}"
