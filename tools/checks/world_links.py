"""Every way from one world of the demo game to another: the portals and their quest-done redirect (the
engine's link table, from `velmoor --list links`) and the few changes of world that no portal makes
(`velmoor --list world-changes`). The data
checks walk this graph to find worlds the player can never reach, and worlds the player cannot leave.
"""

from .. import datafiles

# Worlds that no link of the engine leads to (reached only with --world).
UNLINKED = set()


def other_links():
    """Changes of world that are not portals: (from, to, what makes it). "ENTRYPOINT" stands for the world
    named by that setting of ini.ini (the new-game action of the title)."""
    return datafiles.world_changes()


def graph(doors, entrypoint, rows=None):
    """{world: {destination: how}} from doors ({world: [portal numbers placed in it]}) and other_links().

    A portal whose row sends the player back to the previous world adds no edge (it returns along the
    edge that was taken); a portal without a row adds none either (the checks report it)."""
    rows = datafiles.portal_links() if rows is None else rows
    out = {w: {} for w in doors}
    for w, numbers in doors.items():
        for n in numbers:
            row = datafiles.find_portal_link(rows, n, w)
            if row and row[2]:
                out[w].setdefault(row[2], f"portal {n}")
            if row and row[4]:
                out[w].setdefault(row[4], f"portal {n} once the quest-done list names {row[4]}")
    for src, dest, how in other_links():
        out.setdefault(src, {}).setdefault(entrypoint if dest == "ENTRYPOINT" else dest, how)
    return out


def reachable(edges, start):
    """Worlds reached from start (start included) along the edges."""
    seen, todo = {start}, [start]
    while todo:
        for dest in edges.get(todo.pop(), {}):
            if dest not in seen:
                seen.add(dest)
                todo.append(dest)
    return seen
