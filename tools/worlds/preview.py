"""Renders a world map file the way the engine's world pass draws it, for checking layouts without a build.

Draws every object in layer order (stable), with its definition's intensity, the cast shadow (a black
copy at object_shadow_intense, shifted by the shadow offsets plus the start sway of the effects file),
touch transparency where the player's box overlaps, "#WALL" objects hidden unless --wall-mode 1,
full-screen pictures at (0, 0) and screen texts at their position (the engine may not draw those);
animated objects show frame 0 of their DEFAULT folder (or the main picture).

Usage: python3 -m tools.worlds.preview WORLD [--out FILE] [--whole SCALE] [--data DIR]
  WORLD         world file name in data/worlds/ (for example town.worldmap)
  --out FILE    PNG to write (default /tmp/<world>.png)
  --whole N     draw the whole map reduced N times (N divides 64) instead of the view at the offset
"""

import argparse
import os
import sys

from ..datafiles import definition_values, parse_float, parse_int, read_world, text_lines
from ..raster import Canvas, read_png


def effects_sway(data):
    """SHADOW_SYSTEM_START of the effects file named by ini.ini (the sway when a world starts)."""
    ini = text_lines(os.path.join(data, "ini", "ini.ini"))
    path = ""
    for k, v in zip(ini, ini[1:]):
        if k.strip() == "GLOBAL_ENGINE_EFFECTS":
            path = os.path.join(os.path.dirname(data), v.strip())
    if not os.path.exists(path):
        return 0.1
    lines = text_lines(path)
    for k, v in zip(lines, lines[1:]):
        if k == "SHADOW_SYSTEM_START":
            return parse_float(v)
    return 0.1


class Look:
    """What the world pass needs from one definition file: pictures, intensity and shadow values."""

    def __init__(self, data, def_name, scale):
        gfx = os.path.join(data, "gfx")
        v = definition_values(os.path.join(gfx, def_name))
        self.values = v
        main = os.path.join(gfx, v.get("object_file#", "") + "." + v.get("object_type#", ""))
        pic = main
        if parse_int(v.get("object_is_anim", "0")):
            frame = os.path.join(gfx, "anim", v.get("object_internal_name", ""), "DEFAULT",
                                 "0." + v.get("object_type#", ""))
            if os.path.exists(frame):
                pic = frame
        if not os.path.exists(pic):
            pic = os.path.join(gfx, "placeholder.png")
        full = read_png(pic)
        self.w, self.h = full.w, full.h
        self.picture = full if scale == 1 else full.downscaled(scale)
        self.intensity = 255 - parse_float(v["object_transparency"]) if "object_transparency" in v else 0.0
        self.touch = parse_int(v.get("object_touch_collision", "0"))
        self.touched = parse_int(v.get("object_collision_transparency", "0"))
        self.shadow = parse_int(v.get("object_use_shadow", "0"))
        self.shadow_intense = parse_int(v.get("object_shadow_intense", "0"))
        self.shadow_dx = parse_float(v["object_shadow_offset_x"]) if "object_shadow_offset_x" in v else full.w / 8
        self.shadow_dy = parse_float(v["object_shadow_offset_y"]) if "object_shadow_offset_y" in v else full.h / 8
        self.full_screen = v.get("object_full_screen", "").strip() == "1"
        self.screen_text = parse_int(v.get("object_is_screen_text", "0"))
        self.is_player = parse_int(v.get("object_is_player", "0"))
        self.is_wall = v.get("object_internal_name", "") == "#WALL"
        self.silhouette = self.picture.tinted("#000000")


def render(data, world, whole=0, wall_mode=0):
    settings, records = read_world(os.path.join(data, "worlds", world))
    scale = max(1, whole)
    looks = {}
    for r in records:
        if r["source"] not in looks:
            looks[r["source"]] = Look(data, r["source"], scale)
    sway = effects_sway(data)
    view_w, view_h = settings.get("WORLD_VIEW_W", 1280), settings.get("WORLD_VIEW_H", 720)
    ox, oy = settings.get("OFFSETX:", 0), settings.get("OFFSETY:", 0)
    if whole:
        xs = [r["x"] for r in records] + [r["x"] + looks[r["source"]].w for r in records]
        ys = [r["y"] for r in records] + [r["y"] + looks[r["source"]].h for r in records]
        ox, oy = -min(xs), -min(ys)
        view_w, view_h = max(xs) + ox, max(ys) + oy
    canvas = Canvas(view_w // scale, view_h // scale, "#000000")
    player = next(((r["x"] + ox, r["y"] + oy, looks[r["source"]]) for r in records
                   if looks[r["source"]].is_player), None)
    for r in sorted(records, key=lambda r: r["layer"]):
        look = looks[r["source"]]
        if look.full_screen or r["full_screen"]:
            canvas.blit(look.picture, 0, 0, look.intensity / 255.0)
            continue
        if look.screen_text and whole:
            continue
        x, y = (r["x"], r["y"]) if look.screen_text else (r["x"] + ox, r["y"] + oy)
        if not look.screen_text and (x + look.w <= -1 or x >= view_w + 1 or y + look.h <= -1 or y >= view_h + 1):
            continue
        intensity = look.intensity
        if look.is_wall and not wall_mode:
            intensity = 0      # hidden like the engine does, though a shadow would still be drawn
        if look.touch and player is not None:
            px, py, pl = player
            if px < x + look.w and x < px + pl.w and py < y + look.h and y < py + pl.h:
                intensity = look.touched
        if look.shadow and look.shadow_intense and (look.shadow_dx or look.shadow_dy):
            sx = x + look.shadow_dx + (sway if look.shadow_dx else 0)
            sy = y + look.shadow_dy + (sway if look.shadow_dy else 0)
            canvas.blit(look.silhouette, round(sx / scale), round(sy / scale), look.shadow_intense / 255.0)
        if intensity > 0:
            canvas.blit(look.picture, round(x / scale), round(y / scale), intensity / 255.0)
    return canvas


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("world")
    ap.add_argument("--out")
    ap.add_argument("--whole", type=int, default=0)
    ap.add_argument("--data", default=os.path.join(root, "data"))
    ap.add_argument("--wall-mode", type=int, default=0, help="1 shows objects named #WALL (engine default 0)")
    a = ap.parse_args(argv[1:])
    if a.whole and 64 % a.whole:
        ap.error("--whole must divide 64 (1, 2, 4, 8, ...) so tiles stay seamless")
    out = a.out or os.path.join("/tmp", os.path.splitext(a.world)[0] + ".png")
    render(a.data, a.world, a.whole, a.wall_mode).save(out)
    print(out)


if __name__ == "__main__":
    main(sys.argv)
