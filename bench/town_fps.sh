#!/usr/bin/env bash
# Frames per second of the demo town under xvfb-run at 1280x720 with VSYNC 0, over several runs,
# and where the time goes, by shared object and function, from one run under perf record: the town
# case of world_fps.sh, with the town's own target.
#   usage: bench/town_fps.sh [VELMOOR_BINARY] [FRAMES]     (RUNS=5 in the environment by default)
#   VELMOOR_BINARY  default: build/release/velmoor, else build/test/velmoor
#   FRAMES          frames timed per run (default 600), after 30 frames of warm-up
# Target: at least 100 fps.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
TARGET="${TARGET:-100}" exec "$here/world_fps.sh" "${1:-}" "${2:-600}" town.worldmap
