#!/usr/bin/env bash
# Builds tools/sounds/sound_synth and writes the demo game's sounds and music into data/sound/.
# The output is deterministic: running it again rewrites the same files.
# Usage: tools/sounds/make_sounds.sh [OUTPUT_DIR]   (default: data/sound of the repository)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$(dirname "$here")")"
out="${1:-$root/data/sound}"
"$root/tools/deps.sh" libvorbis-dev
build="$root/build/sound_synth"
mkdir -p "$build"
sources=("$here"/sound_synth/*.cpp)
# Rebuilt only when a source is newer than the program. No -ffast-math and no fused multiply-adds:
# the float arithmetic must stay the same from build to build, or the files would change.
if [ ! -x "$build/sound_synth" ] || [ -n "$(find "$here/sound_synth" -newer "$build/sound_synth" -print -quit)" ]; then
  g++ -std=c++20 -O2 -ffp-contract=off -Wall -Wextra -o "$build/sound_synth" "${sources[@]}" $(pkg-config --cflags --libs vorbisenc vorbis ogg)
fi
"$build/sound_synth" "$out"
