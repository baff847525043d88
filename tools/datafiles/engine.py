"""What the tools ask the engine binary (`velmoor --list NAME`): its key tables, AI kind names, portal
link table and the world changes that no portal makes, so that no copy of them can fall out of step
with the engine."""

import functools
import glob
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def velmoor_binary():
    """The engine binary whose key tables the tools read.

    $VELMOOR_BINARY when set; else build/test/velmoor or build/release/velmoor below the repository;
    else the most recently built build/*/velmoor.
    """
    given = os.environ.get("VELMOOR_BINARY")
    if given:
        return given
    for rel in ("build/test/velmoor", "build/release/velmoor"):
        path = os.path.join(ROOT, rel)
        if os.access(path, os.X_OK):
            return path
    built = [p for p in glob.glob(os.path.join(ROOT, "build", "*", "velmoor")) if os.access(p, os.X_OK)]
    if built:
        return max(built, key=os.path.getmtime)
    raise FileNotFoundError("no velmoor binary found: build one, or set VELMOOR_BINARY to its path")


@functools.cache
def listing(name):
    """Lines of `velmoor --list NAME`, each split at its tabs (run once per name)."""
    text = subprocess.run([velmoor_binary(), "--list", name], check=True, capture_output=True, text=True,
                          timeout=60).stdout
    return tuple(tuple(line.split("\t")) for line in text.splitlines())


@functools.cache
def key_tables():
    """{table: {key: kind}} in the engine's order."""
    tables = {}
    for table, key, kind in listing("keys"):
        tables.setdefault(table, {})[key] = kind
    return tables


def ai_kinds():
    """The names "object_use_ai" takes."""
    return frozenset(name for name, _ in listing("ai-kinds"))


def portal_links():
    """Rows (portal, world, destination, kind, redirect) of the engine's portal link table, one per world a
    row names. world is None for the row that applies in any other world; destination is "" for the way
    back to the previous world; redirect is the world the quest-done redirect leads to instead, or None."""
    return [(int(portal), None if world == "*" else world, "" if dest == "previous" else dest, kind,
             None if redirect == "-" else redirect)
            for world, portal, dest, kind, redirect in listing("links")]


def world_changes():
    """Changes of world that no portal makes: (from, to, what makes it); to is "ENTRYPOINT" for the world
    that setting names."""
    return [tuple(row) for row in listing("world-changes")]


def find_portal_link(rows, portal, world):
    """The row the engine takes for portal n in a world: the one naming the world, else any other world's."""
    fallback = None
    for row in rows:
        if row[0] != portal:
            continue
        if row[1] is None:
            fallback = fallback or row
        elif row[1] == world:
            return row
    return fallback
