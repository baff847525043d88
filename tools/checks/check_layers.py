#!/usr/bin/env python3
"""Fails when an include in src/ points up the layer order (see src/README.md)."""
import pathlib
import re
import sys

# Bottom to top; directories on one rank may include each other.
RANKS = {"platform": 0, "core": 1, "world": 2, "simulation": 3, "player": 3, "presentation": 3, "engine": 4}
# The state instance gathers data-only headers, so every layer may read the state through it.
STATE_INSTANCE = "engine/engine_state.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path: str):
    top = path.split("/", 1)[0]
    return top if top in RANKS else None


def violations(src: pathlib.Path):
    found = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp") or file.name == "main.cpp":
            continue
        own_path = file.relative_to(src).as_posix()
        own = layer_of(own_path)
        is_state_header = file.name.endswith("_state.h")
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            theirs = layer_of(target)
            if own is None or theirs is None:
                continue
            if target == STATE_INSTANCE and own_path != STATE_INSTANCE:
                if is_state_header:
                    found.append(f"{own_path}: a state header includes the state instance")
                continue
            if own_path == STATE_INSTANCE:
                if not target.endswith("_state.h"):
                    found.append(f"{own_path}: the state instance includes {target}, which is not a state header")
                continue
            if RANKS[theirs] > RANKS[own]:
                found.append(f"{own_path}: includes {target} from a higher layer")
            # Data-only headers stay data-only: they may include only state headers and the
            # containers and records of their own or lower layers.
            if is_state_header and target.split("/", 1)[0] != own and RANKS[theirs] == RANKS[own]:
                found.append(f"{own_path}: a state header includes {target} of a sibling layer")
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
    found = violations(src)
    for line in found:
        print(line)
    print(f"{len(found)} upward includes" if found else "layers: every include points down")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
