#!/usr/bin/env python3
"""Writes the demo game's world map files (data/worlds/*.worldmap) deterministically.

The town is drawn as a character map below (TOWN); everything else (grass variants, the forest that
fills the view beyond the walls, tree crowns over their trunks) is derived from it with fixed seeds.
Object sizes come from the pictures the definitions name, so run gen_pictures.py first.

Usage: gen_worlds.py [datadir]   (defaults to data/ beside tools/)
"""

import functools
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from datafiles import definition_picture, png_size  # noqa: E402

T = 64                      # grid cell in map pixels
VIEW_W, VIEW_H = 1280, 720  # internal screen of ini.ini; the worlds keep it
# Screen box inside which the player walks before the world scrolls (the engine's scroll margins).
SCROLL_LEFT, SCROLL_RIGHT, SCROLL_TOP, SCROLL_BOTTOM = 300, 500, 200, 300
STEP = 4                    # player speed, object_move_x/_y of player.def

# Layers (signed 8-bit; the engine draws lower layers first).
GROUND, DECORATION, OBJECTS, DOORS, PLAYER, CROWNS, SCREEN = 0, 5, 10, 11, 20, 40, 60

STARS = "*" * 105

# The walled town, one character per 64-pixel cell:
#   #  stone wall      .  grass       =  path        ~  water      @  player (standing on path)
#   T  oak             D  dark tree   r  rock        b  bush       f  flowers     w  water with reeds
#   c  campfire on grass
#   $  coin            A  attack crate   H  health crate   S  shield crate   +  save point
#   s  spider          e  evil spider    >  rune road (carries the player right)   |  its stop slab
#   G  gate to the inner quarter (portal 0)    O  gate out to the wild meadow (portal 9)
#   V  Martha the baker   W  Bram the shepherd   Q  hint sign (people and signs speak through data/npc/)
TOWN = """
###############G##############
#...f.....b...Q=......f......#
#.T..D...T...f.=.b.....T.....#
#..$.....f.....=.....f..$.D..#
#.f..........T.=..f.......f..#
#..D....$......=..........f..#
#....f.T.......=..A.H.S..T...#
#.........f..$.=.....f..+....#
#..b........V..@.........r...#
#============================#
#..$.....f.r.=.......b....$..#
#.T.....s....=......cW...D..b#
#...w~~~.....=..f......f.....#
#..~~~~~w..b.=...T...r.......#
#...~~~~w....=..$........T...#
#.f..........=.............s.#
#.......f..T.=...f...........#
#............=....D.e.T..r.e.#
#.>>>>>>>>=|==.....b.....$...#
############O#################
"""

# Cells next to the rune road must stay free of anything that blocks: while the road carries the
# player, the first object its contact finds is a road slab, which lets it through anything else.
ROAD = ">"
CRATES = {"A": "crate_attack.def", "H": "crate_health.def", "S": "crate_shield.def"}
SPIDERS = {"s": "spider.def", "e": "spider_evil.def"}
# Villagers and hint signs stand in the middle of their cell.
TOWN_PEOPLE = {"V": ("npc_martha.def", 8, 8), "W": ("npc_bram.def", 8, 8), "Q": ("npc_sign.def", 8, 8)}
QUARTER_PEOPLE = {"V": ("npc_wenna.def", 8, 8), "Q": ("npc_sign.def", 8, 8)}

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
    return [f"VELMOOR WORLD : {name}", about, "Written by tools/gen_worlds.py; edit the generator, not this file."]


def intro(gfx_dir):
    w = World(gfx_dir)
    w.add("title_screen.def", 0, 0, GROUND, full_screen=True)
    settings = {"WORLD_GLOBAL_SOUND": "", "USE_AUTO_LAYER": 0, "OFFSETX:": 0, "OFFSETY:": 0,
                "MAP_CAN_PAUSE": "NO", "MAP_USE_RESPAWN": "NO", "MAP_FIGHT": "NO", "MAP_USE_QUEST_SYSTEM": 0}
    return w.text(banner("INTRO", "Title screen: SPACE starts a new game, A continues, O shows the options, Y quits."), settings)


# The inner quarter behind the town's north gate (in_town_town.worldmap): four houses whose doors are
# portals 1 to 4 of the engine's link table, and the gate back to the town (portal 0). A house is a
# 3 x 3 block of one letter; its door is the middle cell of the block's bottom row.
#   a  the armourer (portal 1, attack_up_house)    s  the shieldsmith (portal 2, shield_up_house)
#   d  the healer (portal 3, def_house)            h  the herbalist (portal 4, power_up_house)
#   G  gate back to the town (portal 0)    V  Wenna, the gatekeeper's daughter    Q  hint sign
IN_TOWN = """
####################
#.T..f.......b..T..#
#..aaa...sss...ddd.#
#..aaa...sss...ddd.#
#..aaa...sss...ddd.#
#...=.....=.....=..#
#...=============..#
#f.........=.V...f.#
#..hhh.....=...$...#
#..hhh.....=.......#
#..hhh.....@..+....#
#...========.......#
#......f..Q=...D...#
###########G########
"""
HOUSES = {"a": ("house_attack.def", "house_door_1.def"), "s": ("house_shield.def", "house_door_2.def"),
          "d": ("house_def.def", "house_door_3.def"), "h": ("house_health.def", "house_door_4.def")}

# The wild meadow outside the town's south gate (0.worldmap): its gate back is portal 9. Tufts of tall
# grass (g) may hide a thing each, chosen when the meadow is first entered (procedural keys of
# tall_grass.def); four quest spiders (q) hold the meadow's quest, and a healing potion (p) lies by the pond.
# W: the gate east to the swamp village (portal 0), 2: stairs down to the spider cave (portal 2),
# 8: the waystone out to the high moor (portal 8). Q: a hint sign beside the path, below the start.
MEADOW = """
#####O##################
#....=....f.....T...b..#
#.T..@..g.....g.....q..#
#....=.......f.........#
#..g.=...D.......g..T..#
#...Q=.....q...........#
#.f..======.....~~w....#
#.8........=...~~~~.p..#
#.g..r.....=....~~w.g..#
#...q......============W
#......g...=....q...f..#
#.D........=..g.....T..#
#...f...g..2.......r...#
########################
"""

# House interiors: plank floor inside stone walls; X is the way out (portal 0 back to the inner
# quarter), Y the healer's back door (portal 1: back where the player came from).
#   B  barrel    R  rug (two cells)    p  healing potion    h  healing herb    A H S  crates
ROOMS = {
    "attack_up_house.worldmap": ("THE ARMOURER", """
#########
#B..A..B#
#.......#
#..R....#
#...@...#
#.......#
####X####
"""),
    "shield_up_house.worldmap": ("THE SHIELDSMITH", """
#########
#B..S...#
#......B#
#..R....#
#...@...#
#.......#
####X####
"""),
    "power_up_house.worldmap": ("THE HERBALIST", """
#########
#...H..B#
#B......#
#....R..#
#...@...#
#.......#
####X####
"""),
    "def_house.worldmap": ("THE HEALER", """
####Y####
#p.....p#
#B.....B#
#..R..h.#
#...@...#
#.......#
####X####
"""),
}
ROOM_OBJECTS = {"B": "barrel.def", "p": "heal_potion.def", "h": "heal_herb.def", "X": "doorway_0.def",
                "Y": "doorway_1.def"}


def grid(text):
    rows = [r for r in text.strip("\n").split("\n")]
    width = len(rows[0])
    if any(len(r) != width for r in rows):
        raise ValueError("map rows must all have the same length")
    return rows


def town_grid():
    return grid(TOWN)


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
    """The world's name, placed in screen coordinates centred near the top of the view."""
    bw, _ = w.size(def_name)
    w.add(def_name, (VIEW_W - bw) // 2, 56, SCREEN)


def play_settings(player_at, quest_chapters=0, screen=PLAYER_SCREEN):
    """Header of a playing world: the player starts at PLAYER_SCREEN on screen, and the world is kept in
    the player's data directory once left (respawn), so what was taken or bought stays so."""
    return {"WORLD_GLOBAL_SOUND": "", "USE_AUTO_LAYER": 0,
            "OFFSETX:": screen[0] - player_at[0], "OFFSETY:": screen[1] - player_at[1],
            "MAP_CAN_PAUSE": "YES", "MAP_USE_RESPAWN": "YES", "MAP_FIGHT": "YES",
            "MAP_USE_QUEST_SYSTEM": 1 if quest_chapters else 0, "QUESTBOOK_CHAPTERS": quest_chapters}


def town(gfx_dir):
    w, player_at = walled(gfx_dir, town_grid(), 2024, {"G": ("town_gate_0.def", 0, 0),
                                                        "O": ("town_gate_9.def", 0, 0), **TOWN_PEOPLE})
    add_banner(w, "town_banner.def")
    return w.text(banner("TOWN", "Brackenford, the walled village where a new game begins."), play_settings(player_at))


def in_town(gfx_dir):
    w, player_at = walled(gfx_dir, grid(IN_TOWN), 2025, {"G": ("town_gate_0.def", 0, 0), **QUARTER_PEOPLE},
                          with_houses=True)
    add_banner(w, "quarter_banner.def")
    return w.text(banner("IN TOWN TOWN", "The inner quarter of Brackenford: armourer, shieldsmith, healer, herbalist."),
                  play_settings(player_at))


def meadow(gfx_dir):
    extra = {"O": ("town_gate_9.def", 0, 0), "g": ("tall_grass.def", 0, 0), "q": ("spider_quest.def", 8, 8),
             "p": ("heal_potion.def", 16, 16), "W": ("swamp_gate_0.def", 0, 0), "2": ("stairs_down_2.def", 0, 0),
             "8": ("waystone_8.def", 0, 0), "Q": ("npc_sign.def", 8, 8)}
    rows = grid(MEADOW)
    w, player_at = walled(gfx_dir, rows, 2026, extra)
    add_banner(w, "meadow_banner.def")
    quest = sum(row.count("q") for row in rows)
    return w.text(banner("0", "The wild meadow south of Brackenford: catch its four spiders."),
                  play_settings(player_at, quest))


def room(gfx_dir, title, text):
    """A house interior: plank floor inside stone walls, black beyond (the room is all there is)."""
    w = World(gfx_dir)
    rows = grid(text)
    player_at = None
    for cy, row in enumerate(rows):
        for cx, ch in enumerate(row):
            x, y = cx * T, cy * T
            if ch == "#":
                w.add("stone_wall.def", x, y, OBJECTS)
                w.add("wall.def", x, y, OBJECTS)
                continue
            if ch not in "XY":
                w.add("floor_planks.def", x, y, GROUND)
            if ch == "R":
                w.add("rug.def", x, y, DECORATION)
            elif ch in CRATES:
                w.add(CRATES[ch], x, y, OBJECTS)
            elif ch in ROOM_OBJECTS:
                size = w.size(ROOM_OBJECTS[ch])
                w.add(ROOM_OBJECTS[ch], x + (T - size[0]) // 2, y + (T - size[1]) // 2, OBJECTS)
            elif ch == "@":
                player_at = (x + (T - 48) // 2, y)
            elif ch != ".":
                raise ValueError(f"unknown room character {ch!r}")
    if player_at is None:
        raise ValueError("the room has no player (@)")
    w.add("player.def", player_at[0], player_at[1], PLAYER)
    return w.text(banner(title, "A house of Brackenford's inner quarter."),
                  play_settings(player_at, screen=ROOM_SCREEN))


WORLDS = [("intro.worldmap", intro), ("town.worldmap", town), ("in_town_town.worldmap", in_town),
          ("0.worldmap", meadow)] + [
    (name, functools.partial(room, title=title, text=text)) for name, (title, text) in ROOMS.items()]

# The song each world plays (files in data/sound/, written by tools/make_sounds.sh): the engine takes
# the file part of WORLD_GLOBAL_SOUND below SOUNDPATH. The inner quarter shares its houses' song, the
# swamp houses their village's, and the options screen the title's.
SONGS = {"intro.worldmap": "title.ogg", "town.worldmap": "town.ogg", "in_town_town.worldmap": "houses.ogg",
         "0.worldmap": "meadow.ogg", "attack_up_house.worldmap": "houses.ogg", "def_house.worldmap": "houses.ogg",
         "power_up_house.worldmap": "houses.ogg", "shield_up_house.worldmap": "houses.ogg",
         "options.worldmap": "title.ogg", "endofworld.worldmap": "end.ogg", "1.worldmap": "moor.ogg",
         "swamptown.worldmap": "swamp.ogg", "swamptown_attack.worldmap": "swamp_attack.ogg",
         "swamptown_win.worldmap": "swamp.ogg", "swamp_house.worldmap": "swamp.ogg",
         "swamp_house_fight_win.worldmap": "swamp.ogg", "swamp_attack_up_house.worldmap": "swamp.ogg",
         "swamp_shield_up_house.worldmap": "swamp.ogg", "swamp_power_up_house.worldmap": "swamp.ogg",
         "swamp_attack_up_house_win.worldmap": "swamp.ogg", "swamp_shield_up_house_win.worldmap": "swamp.ogg",
         "swamp_power_up_house_win.worldmap": "swamp.ogg", "dungeon_0_2.worldmap": "dungeon.ogg",
         "dungeon_0_2_01.worldmap": "dungeon.ogg", "dark_temple.worldmap": "temple.ogg"}


def with_song(make, song):
    """The world builder `make` with `song` in its header's WORLD_GLOBAL_SOUND (the builders leave it empty)."""
    def make_with_song(gfx_dir):
        text = make(gfx_dir)
        empty = "\r\nWORLD_GLOBAL_SOUND\r\n\r\n"
        if empty not in text:
            raise ValueError("the world header has no empty WORLD_GLOBAL_SOUND line")
        return text.replace(empty, f"\r\nWORLD_GLOBAL_SOUND\r\n{song}\r\n", 1)
    return make_with_song


WORLDS = [(name, with_song(make, SONGS[name])) for name, make in WORLDS]


def all_worlds():
    """(name, builder) of every world with its song: this module's and the journey's."""
    import worlds_dungeon   # the journey past the meadow, built on this module's helpers
    import worlds_swamp
    return WORLDS + [(name, with_song(make, SONGS[name])) for name, make in worlds_swamp.WORLDS + worlds_dungeon.WORLDS]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    data = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(here), "data")
    gfx, worlds = os.path.join(data, "gfx"), os.path.join(data, "worlds")
    os.makedirs(worlds, exist_ok=True)
    for name, make in all_worlds():
        path = os.path.join(worlds, name)
        with open(path, "wb") as f:
            f.write(make(gfx).encode("utf-8"))
        print(f"{path} {os.path.getsize(path)} bytes")

if __name__ == "__main__":
    main(sys.argv)
