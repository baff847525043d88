"""Writes the worlds of the journey past the meadow: the fen road out of the spider cave's tunnel, the swamp
village Fenwick in its three states (swamptown before, swamptown_attack during and swamptown_win after the
spiders' attack), its houses, the high moor (1.worldmap), and the options and end screens.

The village is one character map (SWAMP) drawn three ways; catalog.py lists
these worlds with the rest.
"""

import functools

from . import build
from .build import DECORATION, DOORS, GROUND, OBJECTS, T, World
from .dungeon import HOUSE_WALLS, build_indoor, place_banner

# The swamp village. Letters K, P, Q, Y are 3 x 3 houses whose door is the middle of the bottom row:
#   K  the old house (door: portal 0)      P  the armourer (portal 1)     Q  the shieldsmith (portal 2)
#   Y  the herbalist (portal 3)            4  the gate back to the fen road in the west wall (portal 4)
#   5  the dark temple's door in the north wall (only once the village is saved; a wall before)
#   l  water with lily pads; the other characters are those of build.walled().
SWAMP = """
#############5############
#DD.~~w....D..T......D..D#
#..~~l~~..KKK.......PPP..#
#.w~~~~...KKK..f....PPP..#
#..~l~w...KKK.......PPP..#
#..........=.........=...#
#.....=================..#
4======.....b............#
#.....=.........+....D...#
#.....=..QQQ.....~~w.....#
#.....=..QQQ....~~l~~....#
#..f..=..QQQ.....~~w.YYY.#
#.D...=...=..........YYY.#
#..r..=====.l~D......YYY.#
#....f....~~~w..f.....=..#
##########################
"""
HOUSES = {
    # letter: (house picture, door of the peaceful village, door of the saved village)
    "K": ("house_def.def", "swamp_door_0.def", "swamp_door_0.def"),
    "P": ("house_attack.def", "house_door_1.def", "house_door_1.def"),
    "Q": ("house_shield.def", "house_door_2.def", "house_door_2.def"),
    "Y": ("house_health.def", "house_door_3.def", "house_door_3.def"),
}

# Where the player stands when a village world is first entered: by the meadow gate in the peaceful
# village, before the old house's door when the attack begins or the village is saved.
START = {"calm": (2, 8), "attack": (11, 7), "win": (11, 7)}

# What each state adds to the map: (column, row, character). V: Nessa the fisherwoman by the west pond,
# ?: a hint sign above the path in from the meadow gate; both stand off the ways between the doors, and no
# one talks during the attack.
CALM = [(4, 11, "s"), (18, 12, "s"), (23, 9, "$"), (3, 5, "$"), (14, 3, "$"), (24, 14, "$"), (8, 2, "V"),
        (4, 6, "?")]
# The attack: two eggs, and a healing potion by the old house.
# Five evil spiders and their mother, the hardest fight before the temple.
ATTACK = [(16, 4, "q"), (4, 9, "q"), (19, 13, "q"), (23, 7, "q"), (7, 12, "q"), (18, 2, "M"),
          (17, 1, "o"), (19, 1, "o"), (13, 10, "E"), (13, 8, "p")]
WIN = [(3, 5, "$"), (23, 9, "$"), (14, 3, "u"), (4, 10, "u"), (18, 12, "u"), (8, 8, "f"), (12, 11, "f"), (8, 2, "V")]
EXTRA = {"4": ("swamp_gate_4.def", 0, 0), "p": ("heal_potion.def", 16, 16), "q": ("spider_evil_quest.def", 8, 8), "M": ("spider_mother_quest.def", 0, 0),
         "o": ("spider_egg_evil.def", 12, 12), "E": ("evil_crate.def", 0, 0), "u": ("toadstools.def", 8, 8),
         "5": ("temple_door_5.def", 0, 0), "x": ("swamp_gate_shut.def", 0, 0), "V": ("npc_nessa.def", 8, 8),
         "?": ("npc_sign.def", 8, 8)}


def village(gfx_dir, state):
    rows = [list(r) for r in build.grid(SWAMP)]
    for cx, cy, ch in {"calm": CALM, "attack": ATTACK, "win": WIN}[state]:
        if rows[cy][cx] != ".":
            raise ValueError(f"swamp map: {state} puts {ch!r} on {rows[cy][cx]!r} at {cx}, {cy}")
        rows[cy][cx] = ch
    if state != "win":
        rows[0][rows[0].index("5")] = "#"          # the temple stays shut until the village is saved
    if state == "attack":
        rows[7][0] = "x"                           # no way out but through the fight
    sx, sy = START[state]
    rows[sy][sx] = "@"
    houses = {(cx, cy): ch for cy, row in enumerate(rows) for cx, ch in enumerate(row)
              if ch in HOUSES and row[cx - 1] != ch and rows[cy - 1][cx] != ch}
    lilies = []
    for cy, row in enumerate(rows):
        for cx, ch in enumerate(row):
            if ch in HOUSES:
                row[cx] = "."
            elif ch == "l":
                lilies.append((cx, cy))
                row[cx] = "~"
    plain = ["".join(r) for r in rows]
    w, player_at = build.walled(gfx_dir, plain, {"calm": 3031, "attack": 3032, "win": 3033}[state], EXTRA)
    left, top, _, _ = build.margins(len(plain[0]), len(plain))
    ox, oy = left * T, top * T
    for (cx, cy), ch in sorted(houses.items()):
        picture, door_calm, door_win = HOUSES[ch]
        door = {"calm": door_calm, "attack": "door_shut.def", "win": door_win}[state]
        build.add_house(w, picture, door, ox + cx * T, oy + cy * T)
    for cx, cy in lilies:
        w.add("lily_pads.def", ox + cx * T, oy + cy * T, DECORATION)
    about = {"calm": "Fenwick, the swamp village east of the meadow.",
             "attack": "Fenwick under attack: beat the spiders and their mother to save it.",
             "win": "Fenwick saved: its houses give thanks, and the dark temple's door stands open."}[state]
    place_banner(w, {"calm": "swamp_banner.def", "attack": "swamp_attack_banner.def", "win": "swamp_win_banner.def"}[state],
                 player_at, build.PLAYER_SCREEN)
    points = {"q": 1, "M": 2}
    quest = sum(points.get(ch, 0) for _, _, ch in ATTACK) if state == "attack" else 0
    name = {"calm": "SWAMPTOWN", "attack": "SWAMPTOWN ATTACK", "win": "SWAMPTOWN WIN"}[state]
    return w.text(build.banner(name, about), build.play_settings(player_at, quest))


# Houses of the village. X is the way out (portal 0): into the attacked village before the fight, into
# the saved one after it. 1, 2, 3 are open chests (axe, shield, health): the villagers' thanks.
ROOM_LEGEND = {
    "1": [("chest_attack.def", OBJECTS, "cell")],
    "2": [("chest_shield.def", OBJECTS, "cell")],
    "3": [("chest_health.def", OBJECTS, "cell")],
}
ROOMS = {
    "swamp_house.worldmap": ("THE OLD HOUSE", "Fenwick's oldest house; from its door the attack is seen.", """
#########
#B.....B#
#..R..h.#
#.......#
#...@...#
#.......#
####X####
"""),
    "swamp_attack_up_house.worldmap": ("THE SWAMP ARMOURER", "Sells axe power, before the attack.", """
#########
#B..A..B#
#.......#
#..R....#
#...@...#
#.......#
####X####
"""),
    "swamp_shield_up_house.worldmap": ("THE SWAMP SHIELDSMITH", "Sells shield, before the attack.", """
#########
#B..S...#
#......B#
#....R..#
#...@...#
#.......#
####X####
"""),
    "swamp_power_up_house.worldmap": ("THE SWAMP HERBALIST", "Sells health, before the attack.", """
#########
#...H..B#
#B......#
#..R..h.#
#...@...#
#.......#
####X####
"""),
    "swamp_attack_up_house_win.worldmap": ("THE SWAMP ARMOURER", "After the attack: a chest of thanks.", """
#########
#B..1..B#
#.......#
#..R....#
#...@...#
#.......#
####X####
"""),
    "swamp_shield_up_house_win.worldmap": ("THE SWAMP SHIELDSMITH", "After the attack: a chest of thanks.", """
#########
#B..2...#
#......B#
#....R..#
#...@...#
#.......#
####X####
"""),
    "swamp_power_up_house_win.worldmap": ("THE SWAMP HERBALIST", "After the attack: a chest of thanks.", """
#########
#...3..B#
#B......#
#..R..p.#
#...@...#
#.......#
####X####
"""),
    "swamp_house_fight_win.worldmap": ("THE OLD HOUSE", "After the fight: rest, gold and a potion.", """
#########
#B.$.$.B#
#p.....+#
#..R....#
#...@...#
#.......#
####X####
"""),
}


def room(gfx_dir, title, about, text):
    return build_indoor(gfx_dir, title, about, text, ROOM_LEGEND, "floor_planks.def", walls=HOUSE_WALLS,
                        beyond=None, screen=build.ROOM_SCREEN)


# The high moor (1.worldmap), reached from the meadow's waystone; its gate 9 leads back. G: green
# slimes that wobble in place (the axe flies through them); m: mist that fades; u: toadstools;
# V: Alder the shepherd; k: a chest with a health power-up in the north-east corner, the moor's reward.
MOOR = """
########################
#..D.....f....b.....Dk.#
#.u....G.......m....u..#
#...m.......r......G...#
#.T....b.......$.......#
#.....f...s.....G...T..#
#..G.V.....u.........e.#
#......$......+.....m..#
#.r....@.D.............#
#.$.u........G.....b.$.#
#....f................u#
#######9################
"""
MOOR_EXTRA = {"9": ("town_gate_9.def", 0, 0), "G": ("slime.def", 8, 8), "m": ("mist.def", -16, 0),
              "u": ("toadstools.def", 8, 8), "V": ("npc_alder.def", 8, 8), "k": ("chest_health.def", 0, 0)}


def moor(gfx_dir):
    w, player_at = build.walled(gfx_dir, build.grid(MOOR), 3034, MOOR_EXTRA)
    place_banner(w, "moor_banner.def", player_at, build.PLAYER_SCREEN)
    return w.text(build.banner("1", "The high moor beyond the meadow's waystone: slimes, mist, toadstools."),
                  build.play_settings(player_at))


# The fen road (fen_road.worldmap) from the tunnel out of the vault to Fenwick's west gate: the player comes
# up the stairs 0 (portal 0, back down into the vault) and leaves by the gate 4 (portal 4, to the village),
# before which the fen spider mother M sits. z: fen spiders, which hunt; V: Tamsin the peat cutter;
# +: a rune stone; k: a chest with an axe power-up behind the north-east pond.
FEN = """
##########################
#D....~~w.....T.....~~~kD#
#.0...~~~..........$~~w..#
#.....~w...=========..z..#
#.=.@======.....~~..=....#
#..........z...~~~w.=....#
#..~~~...V.....~~...====M4
#..~w...+....$......=....#
#.......b.....~~~~..=.z..#
#.$..r.......~~~~w..=..$.#
#....D........~~....=..D.#
##########################
"""
FEN_EXTRA = {"0": ("stairs_down_0.def", 0, 0), "4": ("swamp_gate_4.def", 0, 0), "z": ("spider_fen.def", 8, 8),
             "M": ("spider_mother_fen.def", 0, 0), "V": ("npc_tamsin.def", 8, 8), "k": ("chest_attack.def", 0, 0)}


def fen_road(gfx_dir):
    w, player_at = build.walled(gfx_dir, build.grid(FEN), 3035, FEN_EXTRA)
    place_banner(w, "fen_banner.def", player_at, build.PLAYER_SCREEN)
    return w.text(build.banner("FEN ROAD", "The fen road from the tunnel out of the spider cave to Fenwick's west gate."),
                  build.play_settings(player_at))


def screen(gfx_dir, def_name, title, about):
    """A world that is one picture over the whole screen, like the title."""
    w = World(gfx_dir)
    w.add(def_name, 0, 0, GROUND, full_screen=True)
    settings = {"WORLD_GLOBAL_SOUND": "", "USE_AUTO_LAYER": 0, "OFFSETX:": 0, "OFFSETY:": 0,
                "MAP_CAN_PAUSE": "NO", "MAP_USE_RESPAWN": "NO", "MAP_FIGHT": "NO", "MAP_USE_QUEST_SYSTEM": 0}
    return w.text(build.banner(title, about), settings)


WORLDS = [
    ("swamptown.worldmap", functools.partial(village, state="calm")),
    ("swamptown_attack.worldmap", functools.partial(village, state="attack")),
    ("swamptown_win.worldmap", functools.partial(village, state="win")),
] + [(name, functools.partial(room, title=title, about=about, text=text))
     for name, (title, about, text) in ROOMS.items()] + [
    ("1.worldmap", moor),
    ("fen_road.worldmap", fen_road),
    ("options.worldmap", functools.partial(screen, def_name="options_screen.def", title="OPTIONS",
                                           about="The options screen: B returns to the title.")),
    ("endofworld.worldmap", functools.partial(screen, def_name="end_screen.def", title="END OF WORLD",
                                              about="The end screen: B returns to the title, Y quits.")),
]
