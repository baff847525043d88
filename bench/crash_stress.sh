#!/bin/sh
# Kills the game 1 000 times (or $1 times) at random moments while it saves (Ctrl+S and a save
# point), and once before every rename and deletion of a scripted run of every kind of save (a
# world exit, a completed quest, a new game, the error handler's save) through an LD_PRELOAD
# library; after each kill it checks that the save folder holds one whole set of files that agree
# with each other, and that the game continues from it.
# Usage: bench/crash_stress.sh [kills] [build directory, default build/test]
set -eu
kills=${1:-1000}
build=${2:-build/test}
cd "$(dirname "$0")/.."
cmake --build "$build" -j1 --target velmoor velmoor_tests >/dev/null
start=$(date +%s)
VELMOOR_CRASH_KILLS=$kills SDL_AUDIODRIVER=dummy "$build/velmoor_tests" \
    --gtest_filter='CrashSafety.*' --gtest_brief=1 | grep -E 'crash safety|PASSED|FAILED|Failure'
echo "crash stress: $kills random kills in $(( $(date +%s) - start )) s"
