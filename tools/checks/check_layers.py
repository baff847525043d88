#!/usr/bin/env python3
"""Fails when src/ reaches up the layer order (see src/README.md): an include of a higher layer's
header, or a read or write of a higher layer's member of the state instance `g`."""
import pathlib
import re
import sys

# Bottom to top, one folder a rank: a file may include and touch its own layer and the ones below.
LAYERS = ["platform", "core", "world", "events", "player", "simulation", "presentation", "engine"]
RANKS = {name: rank for rank, name in enumerate(LAYERS)}
# The state instance gathers data-only headers, so every layer may include it; what each layer
# may touch through it is checked member by member.
STATE_INSTANCE = "engine/engine_state.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# A member of the instance: "<type> <name>;" inside struct engine_t.
MEMBER = re.compile(r"^\s*([A-Za-z_][\w:<>]*)\s+([a-z_]\w*)\s*;", re.M)
STRUCT = re.compile(r"^struct\s+(\w+)\s*\{", re.M)
# g.member, also as velmoor::g.member; not a member access of something else named g.
STATE_USE = re.compile(r"(?<![\w.>])(?:velmoor::)?g\.([a-z_]\w*)")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def layer_of(path: str):
    top = path.split("/", 1)[0]
    return top if top in RANKS else None


def code_of(text: str) -> str:
    """The text without comments and string literals, so that neither counts as a use."""
    return COMMENT.sub(" ", STRING.sub('""', text))


def member_layers(src: pathlib.Path):
    """Each member of the state instance and the layer whose state header declares its type."""
    instance = src / STATE_INSTANCE
    if not instance.exists():
        return {}
    type_layer = {}
    for header in src.glob("*/*_state.h"):
        layer = layer_of(header.relative_to(src).as_posix())
        for name in STRUCT.findall(header.read_text(encoding="utf-8")):
            type_layer[name] = layer
    text = code_of(instance.read_text(encoding="utf-8"))
    body = text[text.find("struct engine_t"):]
    return {name: type_layer.get(kind) for kind, name in MEMBER.findall(body[: body.find("};")])}


def violations(src: pathlib.Path):
    found = []
    members = member_layers(src)
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp") or file.name == "main.cpp":
            continue
        own_path = file.relative_to(src).as_posix()
        own = layer_of(own_path)
        if own is None:
            continue
        text = file.read_text(encoding="utf-8")
        is_state_header = file.name.endswith("_state.h")
        for target in INCLUDE.findall(text):
            theirs = layer_of(target)
            if theirs is None:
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
                found.append(f"{own_path}: includes {target} from the higher layer {theirs}")
        if own_path == STATE_INSTANCE:
            continue
        reported = set()
        for member in STATE_USE.findall(code_of(text)):
            theirs = members.get(member)
            if theirs is None or member in reported or RANKS[theirs] <= RANKS[own]:
                continue
            reported.add(member)
            found.append(f"{own_path}: touches g.{member}, state of the higher layer {theirs}")
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
    found = violations(src)
    for line in found:
        print(line)
    print(f"{len(found)} upward references" if found else "layers: every include and state use points down")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
