"""The Tiled tileset of a data tree's object definitions: an image collection with one tile per definition file in
GRAPHIC_PATH, showing the picture the engine draws for it first, with the definition's file name as the tile's
class, so that whatever is placed from this palette carries its definition into the world file.

Tile ids never change once given: maps refer to tiles by id, so a definition added later gets a new id (the
tileset's "next tile id" remembers the ids already handed out, also those of definitions since removed) and a
removed definition takes only its own tile along.
"""

import os
import struct
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

from ..datafiles import definition_values, parse_int
from . import TILESET_NAME, configuration, working_dir

NEXT_ID = "next tile id"


def image_size(path):
    """(width, height) of a PNG file, or None for other formats (Tiled measures those itself)."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def first_picture(settings, root, def_path):
    """The picture a definition shows when it first appears: frame 0 of the DEFAULT set of an animated object,
    else its main picture (object_file# and object_type#), else the placeholder the engine draws instead;
    None when not even the placeholder exists."""
    v = definition_values(def_path)
    gfx = os.path.join(root, settings.get("GRAPHIC_PATH", ""))
    anim = os.path.join(root, settings.get("ANIM_PATH", ""))
    kind = v.get("object_type#", "")
    candidates = []
    if parse_int(v.get("object_is_anim", "0")):
        candidates.append(os.path.join(anim, v.get("object_internal_name", "").strip(" "), "DEFAULT", "0." + kind))
    candidates.append(gfx + v.get("object_file#", "") + "." + kind)
    if settings.get("GFX_PLACE_HOLDER"):
        candidates.append(os.path.join(root, settings["GFX_PLACE_HOLDER"]))
    for path in candidates:
        path = path.replace("\\", "/")
        if os.path.isfile(path):
            return path
    return None


def previous_ids(path):
    """({class: tile id}, next free id) of an existing tileset file, or ({}, 0) when there is none."""
    if not os.path.exists(path):
        return {}, 0
    tree = ET.parse(path).getroot()
    ids = {t.get("type"): int(t.get("id")) for t in tree.iter("tile") if t.get("type")}
    next_id = max(ids.values(), default=-1) + 1
    for p in tree.iterfind("properties/property"):
        if p.get("name") == NEXT_ID:
            next_id = max(next_id, int(p.get("value")))
    return ids, next_id


def tileset_text(data_dir, target):
    """The tileset file for data_dir's definitions as it belongs at target (image paths are relative to it),
    keeping the tile ids of the file already there. Returns (text, definitions without any picture)."""
    settings = configuration(data_dir)
    root = working_dir(data_dir)
    gfx = os.path.join(root, settings.get("GRAPHIC_PATH", ""))
    definitions = sorted(f for f in os.listdir(gfx) if f.endswith(".def") and os.path.isfile(os.path.join(gfx, f)))
    ids, next_id = previous_ids(target)
    tiles, missing = [], []
    for name in definitions:
        picture = first_picture(settings, root, os.path.join(gfx, name))
        if picture is None:
            missing.append(name)
            continue
        if name not in ids:
            ids[name] = next_id
            next_id += 1
        tiles.append((ids[name], name, picture, image_size(picture)))
    tiles.sort()
    sizes = [size for *_, size in tiles if size]
    width = max((w for w, _ in sizes), default=1)
    height = max((h for _, h in sizes), default=1)
    here = os.path.dirname(os.path.abspath(target))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<tileset version="1.8" tiledversion="1.8.2" name="velmoor" tilewidth="{width}" tileheight="{height}" '
             f'tilecount="{len(tiles)}" columns="0">',
             ' <grid orientation="orthogonal" width="1" height="1"/>',
             ' <properties>',
             f'  <property name="{NEXT_ID}" type="int" value="{next_id}"/>',
             ' </properties>']
    for tile_id, name, picture, size in tiles:
        source = quoteattr(os.path.relpath(picture, here).replace(os.sep, "/"))
        lines.append(f' <tile id="{tile_id}" type={quoteattr(name)}>')
        if size:
            lines.append(f'  <image width="{size[0]}" height="{size[1]}" source={source}/>')
        else:
            lines.append(f'  <image source={source}/>')
        lines.append(' </tile>')
    lines.append('</tileset>')
    return "\n".join(lines) + "\n", missing


def write_tileset(data_dir, target=None):
    """Writes DATADIR/tiled/velmoor.tsx (or target); returns its path. Definitions without any picture are named
    on stderr and left out."""
    target = target or os.path.join(data_dir, "tiled", TILESET_NAME)
    text, missing = tileset_text(data_dir, target)
    for name in missing:
        print(f"tileset: {name} has no picture and the placeholder is missing too; it has no tile", file=sys.stderr)
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    temporary = target + ".new"
    with open(temporary, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(temporary, target)
    return target
