"""The world-file key tables of the engine (velmoor --list keys: world_head and world_body, in the engine's order
and with their value kinds) as the JSON file the extension reads, so that the extension knows every key the
engine's world-file reader knows without a copy kept by hand."""

import json

from ..datafiles import key_tables
from . import KEYS_FILE

TABLES = ("world_head", "world_body")


def keys_text():
    """The JSON text of the tables: {"world_head": [[key, kind], ...], "world_body": [...]}."""
    tables = key_tables()
    parts = []
    for name in TABLES:
        rows = ",\n".join("  " + json.dumps([key, kind]) for key, kind in tables[name].items())
        parts.append(f" {json.dumps(name)}: [\n{rows}\n ]")
    return "{\n" + ",\n".join(parts) + "\n}\n"


def write_keys(path=KEYS_FILE):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(keys_text())
    return path
