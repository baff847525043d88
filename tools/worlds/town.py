"""The title, the walled town Brackenford, its inner quarter with the four houses, and the wild meadow."""

import functools

from .build import CRATES, DECORATION, GROUND, OBJECTS, PLAYER, ROOM_SCREEN, T, World, add_banner, banner, grid, play_settings, walled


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


# Villagers and hint signs stand in the middle of their cell.
TOWN_PEOPLE = {"V": ("npc_martha.def", 8, 8), "W": ("npc_bram.def", 8, 8), "Q": ("npc_sign.def", 8, 8)}
QUARTER_PEOPLE = {"V": ("npc_wenna.def", 8, 8), "Q": ("npc_sign.def", 8, 8)}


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


# The wild meadow outside the town's south gate (0.worldmap): its gate back is portal 9. Tufts of tall
# grass (g) may hide a thing each, chosen when the meadow is first entered (procedural keys of
# tall_grass.def); four quest spiders (q) hold the meadow's quest, and a healing potion (p) lies by the pond.
# x: the east gate to the swamp village, barred (Fenwick shut it against the spiders; P, a sign beside it,
# says so): the way east is through the spider cave, down the stairs 2 (portal 2), and its vault.
# y: young evil spiders around the stairs; 8: the waystone out to the high moor (portal 8); k: a chest
# with a shield power-up in the south-east corner. Q: a hint sign beside the path, below the start.
MEADOW = """
#####O##################
#....=....f.....T...b..#
#.T..@..g.....g..$..q..#
#....=.......f.........#
#..g.=...D.......g..T..#
#...Q=.....q.........$.#
#.f..======.....~~w....#
#.8........=...~~~~.p..#
#.g..r..y..=....~~w.g..#
#...q......============x
#.$....g...=.y..q...fP.#
#.D........=..g.....T..#
#...f...gy.2.......r.k.#
########################
"""

# House interiors: plank floor inside stone walls; X is the way out (portal 0 back to the inner
# quarter), Y the healer's back door (portal 1: back where the player came from).
#   B  barrel    R  rug (two cells)    p  healing potion    h  healing herb    A H S  crates
# The armourer's room (attack_up_house.worldmap) is drawn in Tiled instead: data/tiled/attack_up_house.tmx.
ROOMS = {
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


def town_grid():
    return grid(TOWN)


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
             "p": ("heal_potion.def", 16, 16), "x": ("swamp_gate_shut.def", 0, 0), "2": ("stairs_down_2.def", 0, 0),
             "8": ("waystone_8.def", 0, 0), "Q": ("npc_sign.def", 8, 8), "P": ("npc_sign_1.def", 8, 8),
             "y": ("spider_meadow.def", 8, 8), "k": ("chest_shield.def", 0, 0)}
    rows = grid(MEADOW)
    w, player_at = walled(gfx_dir, rows, 2026, extra)
    add_banner(w, "meadow_banner.def")
    quest = sum(row.count("q") for row in rows)
    return w.text(banner("0", "The wild meadow south of Brackenford: catch its four spiders, then down into the cave."),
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
