"""Generates the demo game's pictures (screens, HUD, world tiles and objects) deterministically.

Usage: python3 -m tools.pictures [DATADIR [WORD ...]]   (DATADIR defaults to data/ of the repository;
words select the pictures whose path contains any of them, handy while iterating on one picture).
"""

import functools
import os
import sys

from . import dungeon, houses, icon, npcs, options, play, swamp, temple, world
from .hud import (fight_symbol, health_bar, health_bar_back, health_symbol, inventory_banner, inventory_topper,
                  quest_bar, quest_bar_back, quest_marker, shield_bar, shield_bubble, xp_bar, xp_bar_back)
from .screens import (continue_panel, gameover_screen, loading_icon, nocontroller_screen, pause_screen, placeholder,
                      world_banner)
from .title import bootscreen, title_screen
from .words import in_both_languages

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Pictures with words come twice, the German one as the .de twin the engine takes with LANGUAGE DE.
PICTURES = in_both_languages("gfx/screens/bootscreen.png", bootscreen) + [
    *in_both_languages("gfx/screens/pause.png", pause_screen),
    *in_both_languages("gfx/screens/continue.png", continue_panel),
    ("gfx/screens/loading.png", loading_icon),
    *in_both_languages("gfx/screens/gameover.png", gameover_screen),
    *in_both_languages("gfx/screens/nocontroller.png", nocontroller_screen),
    ("gfx/placeholder.png", placeholder),
    *in_both_languages("gfx/title_screen.png", title_screen),
    *in_both_languages("gfx/town_banner.png", functools.partial(world_banner, "town_banner")),
    *in_both_languages("gfx/quarter_banner.png", functools.partial(world_banner, "quarter_banner")),
    *in_both_languages("gfx/meadow_banner.png", functools.partial(world_banner, "meadow_banner")),
    ("gfx/hud/health_bar.png", health_bar),
    ("gfx/hud/health_bar_back.png", health_bar_back),
    ("gfx/hud/xp_bar.png", xp_bar),
    ("gfx/hud/xp_bar_back.png", xp_bar_back),
    ("gfx/hud/quest_bar.png", quest_bar),
    ("gfx/hud/quest_bar_back.png", quest_bar_back),
    ("gfx/hud/shield.png", shield_bubble),
    ("gfx/hud/shield_bar.png", shield_bar),
    ("gfx/hud/health_symbol.png", health_symbol),
    ("gfx/hud/inventory_banner.png", inventory_banner),
    ("gfx/hud/inventory_topper.png", inventory_topper),
    ("gfx/hud/fight_symbol.png", fight_symbol),
    ("gfx/hud/quest_marker.png", quest_marker),
] + world.pictures() + play.pictures() + options.pictures() + houses.pictures() + npcs.pictures() + dungeon.pictures() + swamp.pictures()
PICTURES += temple.pictures()  # the dark temple's rooms
PICTURES += icon.pictures()  # the game's icon, in every size of the desktop's icon theme


def main(argv):
    outdir = argv[1] if len(argv) > 1 else os.path.join(ROOT, "data")
    only = set(argv[2:])
    for rel, make in PICTURES:
        if only and not any(o in rel for o in only):
            continue
        path = os.path.join(outdir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        make().save(path)
        print(f"{path} {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main(sys.argv)
