"""Writes the demo game's world map files (data/worlds/*.worldmap) deterministically.

The worlds are character maps (town.py, swamp.py, dungeon.py); everything else (grass variants, the
forest that fills the view beyond the walls, tree crowns over their trunks) is derived from them with
fixed seeds. Object sizes come from the pictures the definitions name, so write the pictures first.

Usage: python3 -m tools.worlds [DATADIR]   (defaults to data/ of the repository)
"""

import os
import sys

from .catalog import all_worlds

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main(argv):
    data = argv[1] if len(argv) > 1 else os.path.join(ROOT, "data")
    gfx, worlds = os.path.join(data, "gfx"), os.path.join(data, "worlds")
    os.makedirs(worlds, exist_ok=True)
    for name, make in all_worlds():
        path = os.path.join(worlds, name)
        with open(path, "wb") as f:
            f.write(make(gfx).encode("utf-8"))
        print(f"{path} {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main(sys.argv)
