#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer for a while:  tools/fuzz.sh TARGET SECONDS
# TARGET is a file name of tests/fuzz/ without "_fuzz.cpp" (configuration, effects, player_core,
# interface_settings, definition, world_file, world_run). New inputs gather in build/fuzz/corpus/;
# a crash is written to build/fuzz/artifacts/ and belongs, once mended, in tests/fuzz/corpus/TARGET/,
# whose inputs ./test replays on every run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: tools/fuzz.sh TARGET SECONDS}"
seconds="${2:-60}"
"$here/tools/deps.sh" clang libclang-rt-14-dev
cmake -S "$here" -B "$here/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVELMOOR_FUZZ=ON -DVELMOOR_BENCH=OFF >/dev/null
cmake --build "$here/build/fuzz" -j2 --target "${target}_fuzz" velmoor
work="$here/build/fuzz/corpus/$target"
mkdir -p "$work" "$here/build/fuzz/artifacts"
# The dictionary holds every key the engine's tables know, so the fuzzer speaks the files' words.
dict="$here/build/fuzz/keys.dict"
"$here/build/fuzz/velmoor" --list-keys | awk -F'\t' '{ gsub(/\\/, "\\\\", $2); gsub(/"/, "\\\"", $2); print "\"" $2 "\"" }' \
  | sort -u > "$dict" || true
seeds=()
case "$target" in
  configuration) seeds=("$here/data/ini/ini.ini") ;;
  effects) seeds=("$here/data/ini/effects.ini") ;;
  player_core) seeds=("$here/data/ini/player.ini") ;;
  interface_settings) seeds=("$here/data/ini/interface.ini") ;;
  definition) seeds=("$here"/data/gfx/*.def) ;;
  world_file | world_run) seeds=("$here/data/worlds") ;;
esac
[ -d "$here/tests/fuzz/corpus/$target" ] && seeds+=("$here/tests/fuzz/corpus/$target")
# libFuzzer reads folders only: the seed files are gathered into one.
seed_dir="$here/build/fuzz/seeds/$target"
rm -rf "$seed_dir" && mkdir -p "$seed_dir"
for seed in "${seeds[@]}"; do
  if [ -d "$seed" ]; then find "$seed" -type f -exec cp -t "$seed_dir" {} +; else cp "$seed" "$seed_dir"; fi
done
# Worlds are long; mutating whole demo worlds would spend the time on copying bytes.
length_option=()
case "$target" in world_file | world_run) length_option=(-max_len=16384) ;; esac
dict_option=()
[ -s "$dict" ] && dict_option=(-dict="$dict")
cd "$here/build/fuzz"
# The readers' warnings on stderr would cost more than the inputs: libFuzzer keeps its own output
# and writes any crashing input to the artifacts folder, where the replay program shows the report.
SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/tests/sanitizer/lsan.supp" "./${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=2 \
  -artifact_prefix="$here/build/fuzz/artifacts/${target}-" "${dict_option[@]}" "${length_option[@]}" "$work" "$seed_dir" 2>&1 \
  | grep -aE '^(Done|stat::|INFO: a leak|SUMMARY|artifact_prefix|==[0-9]+==ERROR)'
