"""What every world generator shares: the grid, layers and view, the World record list and its file
writer (the layout the engine's writer produces), and the walled outdoor world drawn from a character map.
"""

import math
import random

from ..datafiles import definition_picture, png_size


T = 64                      # grid cell in map pixels
VIEW_W, VIEW_H = 1280, 720  # internal screen of ini.ini; the worlds keep it
# Screen box inside which the player walks before the world scrolls (the engine's scroll margins).
SCROLL_LEFT, SCROLL_RIGHT, SCROLL_TOP, SCROLL_BOTTOM = 300, 500, 200, 300
STEP = 4                    # player speed, object_move_x/_y of player.def

# Layers (signed 8-bit; the engine draws lower layers first).
GROUND, DECORATION, OBJECTS, DOORS, PLAYER, CROWNS, SCREEN = 0, 5, 10, 11, 20, 40, 60

STARS = "*" * 105


# Cells next to the rune road must stay free of anything that blocks: while the road carries the
# player, the first object its contact finds is a road slab, which lets it through anything else.
ROAD = ">"
CRATES = {"A": "crate_attack.def", "H": "crate_health.def", "S": "crate_shield.def"}
SPIDERS = {"s": "spider.def", "e": "spider_evil.def"}


# Where the player should appear on screen when the town is entered: inside the scroll box, so the
# first steps in every direction move the player before the world starts to scroll.
PLAYER_SCREEN = (408, 248)


class World:
    def __init__(self, gfx_dir):
        self.gfx_dir = gfx_dir
        self.records = []
        self.sizes = {}

    def size(self, def_name):
        if def_name not in self.sizes:
            self.sizes[def_name] = png_size(definition_picture(self.gfx_dir, def_name))
        return self.sizes[def_name]

    def add(self, def_name, x, y, layer, full_screen=False):
        w, h = self.size(def_name)
        self.records.append((def_name, int(x), int(y), layer, w, h, full_screen))

    def text(self, banner, settings):
        """The file in the writer's layout (records stably sorted by layer), CR LF line ends."""
        records = sorted(self.records, key=lambda r: r[3])
        lines = [STARS] + banner + ["MAP OBJECTS: ", str(len(records)), STARS,
                                    "WORLD_VIEW_W", str(VIEW_W), "WORLD_VIEW_H", str(VIEW_H), "WORLD_START:"]
        for key in ("WORLD_GLOBAL_SOUND", "USE_AUTO_LAYER", "OFFSETX:", "OFFSETY:", "MAP_CAN_PAUSE",
                    "MAP_USE_RESPAWN", "MAP_FIGHT", "MAP_USE_QUEST_SYSTEM"):
            lines += [key, str(settings[key])]
        for (src, x, y, layer, w, h, full) in records:
            lines += ["NEXTELEMENT:", "OBJECTSOURCE:", src, "OBJECT_X:", str(x), "OBJECT_Y:", str(y),
                      "OBJECTLAYER:", str(layer), "OBJECT_W:", str(w), "OBJECT_H:", str(h)]
            if full:
                lines += ["FULLSCREEN:", "1"]
        lines += ["QUESTBOOK_CHAPTERS", str(settings.get("QUESTBOOK_CHAPTERS", 0))]
        return "\r\n".join(lines) + "\r\n"


def banner(name, about):
    # Every committed world names the generator by its first path; a new path would rewrite them all.
    return [f"VELMOOR WORLD : {name}", about, "Written by tools/gen_worlds.py; edit the generator, not this file."]


# The inner quarter's house blocks (IN_TOWN in town.py): letter -> (house picture, its door).
HOUSES = {"a": ("house_attack.def", "house_door_1.def"), "s": ("house_shield.def", "house_door_2.def"),
          "d": ("house_def.def", "house_door_3.def"), "h": ("house_health.def", "house_door_4.def")}


def grid(text):
    rows = [r for r in text.strip("\n").split("\n")]
    width = len(rows[0])
    if any(len(r) != width for r in rows):
        raise ValueError("map rows must all have the same length")
    return rows


def margins(cols, rows):
    """Cells of forest needed around the walls so the view never shows the black beyond the map.

    The player stays inside the scroll box on screen (any point of it, depending on how it got
    there), so the farthest the view reaches past a wall is measured from the opposite side of the box.
    """
    pw, ph = 48, 64
    reach_left = SCROLL_RIGHT - T
    reach_top = SCROLL_BOTTOM - T
    reach_right = (VIEW_W - SCROLL_LEFT) - T - pw
    reach_bottom = (VIEW_H - SCROLL_TOP) - T - ph
    return tuple(math.ceil((r + STEP) / T) for r in (reach_left, reach_top, reach_right, reach_bottom))


def ground_variant(gx, gy):
    """Grass picture for a cell, from a hash of its position: mostly plain, some clover and rough grass."""
    h = (gx * 73856093) ^ (gy * 19349663)
    r = (h >> 3) % 100
    return "grass_0.def" if r < 55 else "grass_1.def" if r < 80 else "grass_2.def"


def house_blocks(rows):
    """{top-left cell: letter} of every 3 x 3 house block of the map."""
    found = {}
    for cy, row in enumerate(rows):
        for cx, ch in enumerate(row):
            if ch in HOUSES and (cx == 0 or row[cx - 1] != ch) and (cy == 0 or rows[cy - 1][cx] != ch):
                if any(rows[cy + j][cx + i] != ch for j in range(3) for i in range(3)):
                    raise ValueError(f"house {ch!r} at {cx}, {cy} is not a 3 x 3 block")
                found[(cx, cy)] = ch
    return found


def add_house(w, picture, door, x, y):
    """A 3 x 3-cell house at (x, y): the picture does not collide, so hidden #WALL blockers make it
    solid around its door in the middle of the bottom row."""
    w.add(picture, x, y, OBJECTS)
    for j in range(3):
        for i in range(3):
            if (i, j) == (1, 2):
                w.add(door, x + T, y + 2 * T, DOORS)
            else:
                w.add("wall.def", x + i * T, y + j * T, OBJECTS)


def walled(gfx_dir, rows, seed, extra, with_houses=False):
    """A walled outdoor world drawn from a character map, with forest around it; extra maps further
    characters to (definition, dx, dy) placed on the objects' layer; with_houses reads the letters of
    HOUSES as house blocks. Returns (world, player position)."""
    w = World(gfx_dir)
    cols, nrows = len(rows[0]), len(rows)
    left, top, right, bottom = margins(cols, nrows)
    ox, oy = left * T, top * T              # map position of the top-left wall cell
    total_w, total_h = cols + left + right, nrows + top + bottom
    rnd = random.Random(seed)

    # Meadow blocks (4 x 4 grass cells in one picture) under the forest, single cells inside the walls.
    block = w.size("meadow.def")[0]
    for by in range(0, total_h * T, block):
        for bx in range(0, total_w * T, block):
            inside = ox <= bx and bx + block <= ox + cols * T and oy <= by and by + block <= oy + nrows * T
            if not inside:
                w.add("meadow.def", bx, by, GROUND)
    for cy in range(nrows):
        for cx in range(cols):
            w.add(ground_variant(cx, cy), ox + cx * T, oy + cy * T, GROUND)

    def cell(cx, cy):
        return ox + cx * T, oy + cy * T

    def tree(def_trunk, def_crown, x, y):
        w.add(def_trunk, x, y, OBJECTS)
        w.add(def_crown, x - 32, y + 24 - 128, CROWNS)

    houses = house_blocks(rows) if with_houses else {}
    for (cx, cy), ch in houses.items():
        picture, door = HOUSES[ch]
        add_house(w, picture, door, *cell(cx, cy))

    player_at = None
    for cy, row in enumerate(rows):
        for cx, ch in enumerate(row):
            x, y = cell(cx, cy)
            if ch in "=@":
                w.add("path.def", x - 8, y - 8, GROUND)
            if ch in "~w":
                w.add("water.def", x - 8, y - 8, GROUND)
            if with_houses and ch in HOUSES:
                continue            # placed with its block above
            if ch == "#":
                # The stones are drawn by one object; the blocker named #WALL is hidden by the engine.
                w.add("stone_wall.def", x, y, OBJECTS)
                w.add("wall.def", x, y, OBJECTS)
            elif ch == "T":
                tree("tree_trunk.def", "tree_crown.def", x, y)
            elif ch == "D":
                tree("tree_trunk.def", "tree_crown_dark.def", x, y)
            elif ch == "r":
                w.add("rock.def", x, y, OBJECTS)
            elif ch == "b":
                w.add("bush.def", x, y, OBJECTS)
            elif ch == "f":
                w.add(rnd.choice(["flowers_0.def", "flowers_1.def"]), x + rnd.randint(-10, 10),
                      y + rnd.randint(-10, 10), DECORATION)
            elif ch == "w":
                w.add("reeds.def", x, y, DECORATION)
            elif ch == "c":
                w.add("campfire.def", x, y, OBJECTS)
            elif ch == "$":
                w.add("coin.def", x + 16, y + 16, OBJECTS)
            elif ch in CRATES:
                w.add(CRATES[ch], x, y, OBJECTS)
            elif ch == "+":
                w.add("save_point.def", x, y, OBJECTS)
            elif ch in SPIDERS:
                w.add(SPIDERS[ch], x + 8, y + 8, OBJECTS)
            elif ch == ROAD:
                w.add("transporter_right.def", x, y, DECORATION)
            elif ch == "|":
                w.add("stop.def", x, y, DECORATION)
            elif ch == "@":
                player_at = (x + (T - 48) // 2, y + 36)
            elif ch in extra:
                def_name, dx, dy = extra[ch]
                w.add(def_name, x + dx, y + dy, OBJECTS)
            elif ch not in ".=~":
                raise ValueError(f"unknown map character {ch!r}")
    if player_at is None:
        raise ValueError("the map has no player (@)")
    w.add("player.def", player_at[0], player_at[1], PLAYER)

    # Forest beyond the walls: a jittered grid of trees whose crowns close over the view's edges.
    town_box = (ox - 12, oy - 12, ox + cols * T + 12, oy + nrows * T + 12)
    spacing = 108
    for gy in range(total_h * T // spacing + 2):
        for gx in range(total_w * T // spacing + 2):
            x = gx * spacing - T // 2 + rnd.randint(-34, 34) + (spacing // 2 if gy % 2 else 0)
            y = gy * spacing + rnd.randint(-34, 34)
            if x + T > town_box[0] and x < town_box[2] and y + T > town_box[1] and y < town_box[3]:
                continue
            if x > total_w * T - T // 2 or y > total_h * T:
                continue
            crown = "tree_crown_dark.def" if rnd.random() < 0.45 else "tree_crown.def"
            tree("tree_trunk.def", crown, x, y)
            if rnd.random() < 0.25:
                w.add(rnd.choice(["bush.def", "rock.def"]), x + rnd.randint(40, 70), y + rnd.randint(20, 60),
                      OBJECTS)
    return w, player_at


# Inside a house the player starts low and right in the scroll box, so the whole room is in view.
ROOM_SCREEN = (464, 280)


def add_banner(w, def_name):
    """The world's name: a full-screen picture (its panel at the top of the screen) that is also a screen
    text, so it is drawn at (0, 0) whatever the scroll, from the first pass on, and fades away."""
    w.add(def_name, 0, 0, SCREEN, full_screen=True)


def play_settings(player_at, quest_chapters=0, screen=PLAYER_SCREEN):
    """Header of a playing world: the player starts at PLAYER_SCREEN on screen, and the world is kept in
    the player's data directory once left (respawn), so what was taken or bought stays so."""
    return {"WORLD_GLOBAL_SOUND": "", "USE_AUTO_LAYER": 0,
            "OFFSETX:": screen[0] - player_at[0], "OFFSETY:": screen[1] - player_at[1],
            "MAP_CAN_PAUSE": "YES", "MAP_USE_RESPAWN": "YES", "MAP_FIGHT": "YES",
            "MAP_USE_QUEST_SYSTEM": 1 if quest_chapters else 0, "QUESTBOOK_CHAPTERS": quest_chapters}
