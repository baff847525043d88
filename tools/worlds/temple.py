"""Writes the dark temple behind the swamp village (dark_temple), the last world before the end, with the
indoor builder the underground worlds share."""

from .build import DECORATION, OBJECTS
from .dungeon import build_indoor

# The dark temple behind the swamp village (dark_temple.worldmap). X: the way out (portal 0); D: the
# stairs down between the braziers, the end of the journey (portal 1, to the end world). Along the
# top, behind a wall the player cannot cross, a rolling rock r breaks the cracked wall k and drops into
# the pit o (it stops touching the pit's left edge, where its alternative draws the filled pit).
# F: braziers spitting flames down the hall, over evil eggs O; C: the big cockroach; M: a red spider
# mother; G: the gem in its sealed chamber; m: mist that fades; Q: a hint sign by the way in.
TEMPLE = """
########################
#.......r...k....o.....#
########################
#*.....F...D....F.....*#
#......................#
#..O.......O......O....#
#.........m............#
#..####.........####...#
#..#G.#....C....#$$#...#
#..####.........####...#
#.....M.....@..........#
#......................#
#.$....$......Q...$..$.#
############X###########
"""
TEMPLE_LEGEND = {
    "r": [("boulder.def", OBJECTS, "cell")],
    "k": [("cracked_wall.def", OBJECTS, "cell"), ("wall_breakable.def", OBJECTS, "cell")],
    "o": [("hole.def", DECORATION, "cell")],
    "F": [("brazier.def", OBJECTS, "cell")],
    "O": [("spider_egg_evil.def", OBJECTS, "centre")],
    "C": [("cockroach.def", OBJECTS, "cell")],
    "M": [("spider_mother_red.def", OBJECTS, "cell")],
    "G": [("gem.def", OBJECTS, "centre")],
    "m": [("mist.def", DECORATION, "cell")],
    "Q": [("npc_sign.def", OBJECTS, "centre")],
}


def temple(gfx_dir):
    return build_indoor(gfx_dir, "DARK TEMPLE", "Behind the swamp village: flames, a rolling rock, the great cockroach.",
                        TEMPLE, TEMPLE_LEGEND, "temple_floor.def", banner_def="temple_banner.def")


WORLDS = [("dark_temple.worldmap", temple)]
