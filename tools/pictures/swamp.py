"""Picture recipes for the swamp village and the screens around the journey: lily pads and toadstools
of the swamp, the name banners of the worlds past the meadow and the end screen.

Same view and light as world.py. __main__.py lists these recipes in its PICTURES table; the
banners and screens reuse the panel and lettering of style.py and the moor of title.py.
"""

import functools
import math
import random

from . import dungeon, houses, title
from .play import INK
from .screens import world_banner
from .words import in_both_languages, word
from .style import GOLD, GOLD_TEXT, TEXT_LIGHT, big_title, divider, hint, panel
from .world import outlined
from ..raster import Canvas, RadialGradient, draw_text, hgradient


def gate_side():
    """The town gate turned to sit in a wall that runs up and down (east and west walls)."""
    return dungeon.turned(houses.town_gate(), 1)


def lily_pads():
    """Two lily pads and a bud, for the swamp's pools (drawn over the water)."""
    c = Canvas(64, 64)
    for (x, y, r, a0) in ((22, 26, 15, 0.4), (44, 44, 11, 2.2)):
        pts = [(x, y)] + [(x + r * math.cos(a0 + 0.35 + k * (2 * math.pi - 0.7) / 16),
                           y + r * math.sin(a0 + 0.35 + k * (2 * math.pi - 0.7) / 16)) for k in range(17)]
        c.fill_polygon(pts, RadialGradient((x - r / 3, y - r / 3), r * 1.5, ["#9ad066", "#3e8a2e", "#1e4a18"]))
    c.fill_circle(46, 20, 5, "#f4c0d8")
    c.fill_circle(46, 20, 2.4, "#ffe880")
    return outlined(c, (10, 30, 10, 200))


def toadstools():
    """A ring of red toadstools."""
    c = Canvas(48, 48)
    rnd = random.Random(501)
    for (x, y, r) in ((16, 18, 8), (32, 14, 6), (30, 32, 9), (14, 34, 5)):
        c.fill_circle(x + 2, y + 2, r, (0, 0, 0, 80))
        c.fill_circle(x, y, r, RadialGradient((x - r / 3, y - r / 3), r * 1.5, ["#ff7a5a", "#c0241a", "#6a0e0a"]))
        for _ in range(4):
            c.fill_circle(x + rnd.uniform(-r / 2, r / 2), y + rnd.uniform(-r / 2, r / 2), r / 6, "#fff4e0")
    return outlined(c, INK)


# ---------------------------------------------------------------------------
# Banners and screens (the panel and lettering of style.py)
# ---------------------------------------------------------------------------

# World banners of the journey; their words are in words.py.
BANNERS = ["swamp_banner", "swamp_attack_banner", "swamp_win_banner", "dungeon_banner", "vault_banner",
           "temple_banner", "moor_banner", "fen_banner"]


def screen(heading, lines, choices, choices_x=None):
    """A whole-screen picture over the moor: a panel with a title, lines of text and the choices (centred
    at choices_x, else in the middle)."""
    c = title.moor_scene().copy()
    w, h = 760, 156 + 44 * len(lines)
    p = panel(w, h)
    big_title(p, heading, w // 2, 58, 8, GOLD_TEXT, (255, 200, 120, 50))
    divider(p, w // 2, 104, 240, GOLD)
    for k, line in enumerate(lines):
        draw_text(p, line, w // 2, 138 + 44 * k, 3, TEXT_LIGHT, outline=(8, 8, 14, 200), outline_px=3)
    c.blit(p, (c.w - w) // 2, (c.h - h) // 2 - 40)
    band_y = 628
    c.fill_rect(0, band_y, c.w, 56, hgradient(0, c.w, [(0.0, (10, 8, 16, 0)), (0.3, (10, 8, 16, 150)),
                                                       (0.7, (10, 8, 16, 150)), (1.0, (10, 8, 16, 0))]))
    hint(c, choices, c.w // 2 if choices_x is None else choices_x, band_y + 28)
    return c


def end_screen(lang):
    return screen(word("the_end", lang), list(word("end_lines", lang)), word("end_keys", lang))


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    out = [
        ("gfx/gate_side.png", gate_side),
        ("gfx/lily_pads.png", lily_pads),
        ("gfx/toadstools.png", toadstools),
    ]
    out += in_both_languages("gfx/end_screen.png", end_screen)
    for name in BANNERS:
        out += in_both_languages(f"gfx/{name}.png", functools.partial(world_banner, name))
    return out
