"""Commands for editing worlds in Tiled, run from the repository root.

Usage:
  python3 -m tools.tiled keys               writes tools/tiled/velmoor_keys.json from `velmoor --list keys`
  python3 -m tools.tiled tileset [DATADIR]  writes DATADIR/tiled/velmoor.tsx, one tile per object definition
                                            (DATADIR defaults to data/ of the repository)
  python3 -m tools.tiled export [TMX ...]   exports maps drawn in Tiled to world files with the real Tiled:
                                            each X.tmx becomes X.worldmap in ../worlds/ beside its folder
                                            (default: every data/tiled/*.tmx into data/worlds/)
"""

import glob
import os
import sys

from ..datafiles import ROOT
from . import DEMO_TILED, Tiled
from .keys import write_keys
from .tileset import write_tileset


def world_for(tmx):
    """The world file a map drawn in Tiled is exported to: data/tiled/X.tmx -> data/worlds/X.worldmap."""
    folder = os.path.dirname(os.path.dirname(os.path.abspath(tmx)))
    return os.path.join(folder, "worlds", os.path.splitext(os.path.basename(tmx))[0] + ".worldmap")


def export(maps):
    failed = 0
    with Tiled() as tiled:
        for tmx in maps:
            target = world_for(tmx)
            done = tiled.export_map("velmoor", tmx, target)
            if done.returncode != 0:
                failed += 1
                print(f"{tmx}: not exported\n{done.stderr.strip()}", file=sys.stderr)
            else:
                print(f"{target} {os.path.getsize(target)} bytes")
    return 1 if failed else 0


def main(argv):
    if len(argv) < 2 or argv[1] not in ("keys", "tileset", "export"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    command, args = argv[1], argv[2:]
    if command == "keys":
        print(write_keys())
        return 0
    if command == "tileset":
        if len(args) > 1:
            print(__doc__.strip(), file=sys.stderr)
            return 2
        print(write_tileset(args[0] if args else os.path.join(ROOT, "data")))
        return 0
    return export(args or sorted(glob.glob(os.path.join(DEMO_TILED, "*.tmx"))))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
