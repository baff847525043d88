"""Writes the underground worlds of the demo game: the spider cave under the meadow (dungeon_0_2) and the vault
below it (dungeon_0_2_01), the way east to the fen road. Also the builder of indoor worlds (walls, floor,
rock beyond) that the swamp village's houses share.

Each world is a character map; build_indoor() turns it into a world file. catalog.py lists
them with the rest.
"""

from . import build
from .build import DECORATION, DOORS, GROUND, OBJECTS, PLAYER, T, World

# What a character of an indoor map places: a list of (definition, layer, how), where how is "cell" (at the
# cell's top-left corner) or "centre" (centred in the cell). Walls, floor, the player and blank cells
# are built in.
COMMON = {
    "$": [("coin.def", OBJECTS, "centre")],
    "+": [("save_point.def", OBJECTS, "cell")],
    "B": [("barrel.def", OBJECTS, "centre")],
    "R": [("rug.def", DECORATION, "cell")],
    "p": [("heal_potion.def", OBJECTS, "centre")],
    "h": [("heal_herb.def", OBJECTS, "centre")],
    "X": [("doorway_0.def", DOORS, "cell")],
    "A": [("crate_attack.def", OBJECTS, "cell")],
    "H": [("crate_health.def", OBJECTS, "cell")],
    "S": [("crate_shield.def", OBJECTS, "cell")],
    "s": [("spider.def", OBJECTS, "centre")],
    "e": [("spider_evil.def", OBJECTS, "centre")],
    "o": [("spider_egg.def", OBJECTS, "centre")],
    "O": [("spider_egg_evil.def", OBJECTS, "centre")],
    "E": [("evil_crate.def", OBJECTS, "cell")],
    "U": [("stairs_up_0.def", DOORS, "cell")],
    "D": [("stairs_down_1.def", DOORS, "cell")],
    "c": [("cobweb.def", OBJECTS, "cell")],
    "*": [("crystal.def", DECORATION, "centre")],
}

# Cells that are floor under what stands on them (everything but walls, doors and the rock beyond).
NO_FLOOR = "#X"

CAVE_WALLS = ("dungeon_wall.def", "dungeon_wall_block.def")
HOUSE_WALLS = ("stone_wall.def", "wall.def")


def place_banner(w, def_name, player_at, screen):
    """The world's name, a screen text centred at the top of the screen (see build.add_banner)."""
    build.add_banner(w, def_name)


def build_indoor(gfx_dir, title, about, text, legend, floor, walls=CAVE_WALLS, beyond="bedrock.def", banner_def=None,
                 screen=build.PLAYER_SCREEN, quest=0):
    """An indoor world from a character map: floor under every open cell, walls of stones plus a hidden
    #WALL blocker, and (beyond not None) solid rock around the walls as far as the view can reach."""
    rows = build.grid(text)
    w = World(gfx_dir)
    cols, nrows = len(rows[0]), len(rows)
    left = top = right = bottom = 0
    if beyond:
        left, top, right, bottom = build.margins(cols, nrows)
        for cy in range(-top, nrows + bottom):
            for cx in range(-left, cols + right):
                if not (0 <= cx < cols and 0 <= cy < nrows):
                    w.add(beyond, (cx + left) * T, (cy + top) * T, GROUND)
    ox, oy = left * T, top * T
    player_at = None
    for cy, row in enumerate(rows):
        for cx, ch in enumerate(row):
            x, y = ox + cx * T, oy + cy * T
            if ch == "#":
                w.add(walls[0], x, y, OBJECTS)
                w.add(walls[1], x, y, OBJECTS)
                continue
            if ch not in NO_FLOOR:
                w.add(floor, x, y, GROUND)
            if ch == "@":
                player_at = (x + (T - 48) // 2, y)
            elif ch in legend or ch in COMMON:
                for def_name, layer, how in legend.get(ch, COMMON.get(ch)):
                    dx = dy = 0
                    if how == "centre":
                        pw, ph = w.size(def_name)
                        dx, dy = (T - pw) // 2, (T - ph) // 2
                    w.add(def_name, x + dx, y + dy, layer)
            elif ch != ".":
                raise ValueError(f"{title}: unknown map character {ch!r}")
    if player_at is None:
        raise ValueError(f"{title}: the map has no player (@)")
    w.add("player.def", player_at[0], player_at[1], PLAYER)
    if banner_def:
        place_banner(w, banner_def, player_at, screen)
    return w.text(build.banner(title, about), build.play_settings(player_at, quest, screen=screen))


# The spider cave under the meadow (dungeon_0_2.worldmap), the way east now that the meadow's gate to
# Fenwick is barred. U: stairs up to the meadow (portal 0); c: a web across the way; o: spider eggs (a
# hatched spider starts below its egg, so each egg has a free cell under it); e: cave spiders, which hunt;
# E: an evil crate, which hatches the eggs it bumps into; L: the lever, thrown at with the axe, works the
# iron gate g; M: a spider mother sitting right before the gate, so that only who beats her gets through;
# behind it D: stairs down into the vault (portal 1). p: a healing potion by the lever.
CAVE = """
######################
#........#..o.....o..#
#.U......#...........#
#........c...e....e..#
#...@....#..o........#
#........#..o...E....#
####.#####.....M.....#
#*.......######g######
#............#.......#
#.........L..#...D...#
#..$.....$...#.......#
#.....$.....p#.*...$.#
######################
"""
CAVE_LEGEND = {
    "M": [("spider_mother.def", OBJECTS, "cell")],
    "L": [("lever.def", OBJECTS, "cell")],
    "g": [("iron_gate.def", OBJECTS, "cell")],
    "e": [("spider_cave.def", OBJECTS, "centre")],
}

# The vault below the cave (dungeon_0_2_01.worldmap). U: stairs back up (portal 0). 1, 2, 3: open
# chests (axe, shield, health); emptying the axe chest lets the loot switch Q step aside, which guards
# the gold and T, the stairs up to the fen road (portal 3): the tunnel out east under the meadow's wall.
# e: cave spiders. Rune roads: ^ up, < left, v down, each ending at a stop slab |.
VAULT = """
######################
#....................#
#.U...1...2...3......#
#.........e..........#
#..@.............|...#
#................^...#
#.|<<<<<.........^...#
#................^...#
#........####Q####...#
#..E.....#.$.$.$.#...#
#....v...#..$.$..#.e.#
#....v...#...T...#...#
#....|...#.......#.*.#
######################
"""
VAULT_LEGEND = {
    "1": [("chest_attack_key.def", OBJECTS, "cell")],
    "2": [("chest_shield.def", OBJECTS, "cell")],
    "3": [("chest_health.def", OBJECTS, "cell")],
    "Q": [("loot_switch.def", DOORS, "cell")],
    "T": [("stairs_up_3.def", DOORS, "cell")],
    "e": [("spider_cave.def", OBJECTS, "centre")],
    "^": [("transporter_up.def", DECORATION, "cell")],
    "<": [("transporter_left.def", DECORATION, "cell")],
    "v": [("transporter_down.def", DECORATION, "cell")],
    "|": [("stop.def", DECORATION, "cell")],
}

def cave(gfx_dir):
    return build_indoor(gfx_dir, "DUNGEON 0 2", "The spider cave under the meadow: eggs, a web, cave spiders, their mother, a lever and an iron gate.",
                        CAVE, CAVE_LEGEND, "dungeon_floor.def", banner_def="dungeon_banner.def")


def vault(gfx_dir):
    return build_indoor(gfx_dir, "DUNGEON 0 2 01", "The vault below the spider cave: three chests, the loot switch and the stairs up to the fen road.",
                        VAULT, VAULT_LEGEND, "dungeon_floor.def", banner_def="vault_banner.def")


WORLDS = [("dungeon_0_2.worldmap", cave), ("dungeon_0_2_01.worldmap", vault)]
