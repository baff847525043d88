#!/usr/bin/env bash
# Fuzzes readers with libFuzzer:  tools/fuzz.sh TARGET [SECONDS]   or   tools/fuzz.sh --runs N TARGET...
# TARGET is a file name of tests/fuzz/ without "_fuzz.cpp" ("all" names every one). The first form
# fuzzes one target for SECONDS (default 60); the second runs each target for N executions, all at
# once, one process each, and prints a line per target: executions, executions per second,
# coverage (edges and features) and findings. New inputs gather in build/fuzz-clang/corpus/TARGET/;
# a finding is written to build/fuzz-clang/artifacts/ and belongs, once minimised, in
# tests/fuzz/corpus/TARGET/, whose inputs ./test replays on every run. The build needs clang and
# its sanitizer runtimes, which this installs when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: tools/fuzz.sh TARGET [SECONDS]  |  tools/fuzz.sh --runs N TARGET..."
runs=""
if [ "${1:-}" = "--runs" ]; then
  runs="${2:?$usage}"
  shift 2
  [ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
  targets=("$@")
  seconds=""
else
  targets=("${1:?$usage}")
  seconds="${2:-60}"
fi
all=()
for src in "$here"/tests/fuzz/*_fuzz.cpp; do all+=("$(basename "$src" _fuzz.cpp)"); done
[ "${targets[*]}" = "all" ] && targets=("${all[@]}")
for target in "${targets[@]}"; do
  [ -f "$here/tests/fuzz/${target}_fuzz.cpp" ] || { echo "fuzz: no target $target (targets: ${all[*]})" >&2; exit 2; }
done

build="$here/build/fuzz-clang"
"$here/tools/deps.sh" --test clang libclang-rt-14-dev
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVELMOOR_FUZZ=ON -DVELMOOR_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target velmoor "${targets[@]/%/_fuzz}" >/dev/null
mkdir -p "$build/artifacts"
# The dictionary holds every key the engine's tables know, so the fuzzer speaks the files' words,
# and the line that parts the inputs made of two files.
dict="$build/keys.dict"
{
  "$build/velmoor" --list-keys | awk -F'\t' '{ gsub(/\\/, "\\\\", $2); gsub(/"/, "\\\"", $2); print "\"" $2 "\"" }'
  echo '"\x0a====\x0a"'
} | sort -u > "$dict" || true

# The seeds of a target: the demo files it reads and its corpus folder.
seeds_of() {
  case "$1" in
    configuration) echo "$here/data/ini/ini.ini" ;;
    effects) echo "$here/data/ini/effects.ini" ;;
    player_core) echo "$here/data/ini/player.ini" ;;
    interface_settings) echo "$here/data/ini/interface.ini" ;;
    definition) ls "$here"/data/gfx/*.def ;;
    world_file | world_run | world_snapshot) echo "$here/data/worlds" ;;
    npc_text) echo "$here/data/npc" ;;
    input_script) echo "$here/tests/e2e/demo_playthrough.txt" "$here/tests/valgrind/playthrough.txt" ;;
  esac
  [ -d "$here/tests/fuzz/corpus/$1" ] && echo "$here/tests/fuzz/corpus/$1"
  return 0
}

# Runs one target; its libFuzzer output goes to build/fuzz-clang/TARGET.log.
fuzz_one() {
  local target="$1" seed_dir="$build/seeds/$1" work="$build/corpus/$1"
  # libFuzzer reads folders only: the seed files are gathered into one.
  rm -rf "$seed_dir" && mkdir -p "$seed_dir" "$work"
  for seed in $(seeds_of "$target"); do
    if [ -d "$seed" ]; then find "$seed" -type f -exec cp -t "$seed_dir" {} +; else cp "$seed" "$seed_dir"; fi
  done
  local options=(-print_final_stats=1 -close_fd_mask=2 -artifact_prefix="$build/artifacts/${target}-")
  [ -s "$dict" ] && options+=(-dict="$dict")
  # Worlds are long; mutating whole demo worlds would spend the time on copying bytes.
  case "$target" in world_file | world_run | world_snapshot | procedural) options+=(-max_len=16384) ;; esac
  if [ -n "$runs" ]; then options+=(-runs="$runs"); else options+=(-max_total_time="$seconds"); fi
  # The readers' warnings on stderr would cost more than the inputs: libFuzzer keeps its own output
  # (all paths absolute: the targets work in a scratch folder of their own).
  (cd "$build" && OMP_NUM_THREADS=1 SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp" \
     "./${target}_fuzz" "${options[@]}" "$work" "$seed_dir" >"$build/$target.log" 2>&1) || true
}

# One line per target from its log: what libFuzzer counted, and the inputs it kept as findings.
summary() {
  local log="$build/$1.log"
  local executions rate coverage findings
  executions=$(grep -a '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  rate=$(grep -a '^stat::average_exec_per_sec' "$log" | awk '{print $2}')
  coverage=$(grep -aoE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  findings=$(grep -acE '^==[0-9]+== ?ERROR' "$log" || true)
  printf '%-20s executions %-9s exec/s %-6s %-22s findings %s\n' "$1" "${executions:-?}" "${rate:-?}" \
         "${coverage:-cov: ?}" "$findings"
  grep -aE '^(artifact_prefix|==[0-9]+== ?ERROR)' "$log" | sed 's/^/    /' || true
}

for target in "${targets[@]}"; do fuzz_one "$target" & done
wait
for target in "${targets[@]}"; do summary "$target"; done
