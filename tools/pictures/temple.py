"""Picture recipes of the dark temple's rooms: the bronze seal gates, the chute the rolling stones come out of,
the keys (the seals' and the one the great roach swallowed), the red temple spider and the rooms' name banners.

Same view and light as world.py and dungeon.py (straight from above, lit from the top left, a dark rim behind
every shape). __main__.py lists these recipes in its PICTURES table.
"""

import functools

from . import play
from .play import GOLD, GOLD_DEEP, GOLD_LIGHT, INK
from .screens import world_banner
from .words import in_both_languages
from .world import T, outlined
from ..raster import Canvas, Mask, RadialGradient, hgradient, vgradient

BRONZE = ("#e8b878", "#a86a30", "#4a2a10")   # light, mid, dark of the temple's metal
# The temple spider: red-brown with a pale cross, larger than the swamp's evil spider in what it takes.
play.SPIDER_LOOKS.setdefault("#SPIDER_RED", ("#c8502a", "#4a1208", "#2a0a06", "#ffe0a0"))


def seal_gate():
    """A bronze portcullis with a round seal in the middle: a key or a lever lifts it (the gate turns inactive)."""
    c = Canvas(T, T)
    c.fill_rect(0, 0, T, T, (20, 10, 8, 130))
    for x in range(3, T, 12):
        c.fill_rect(x, 0, 6, T, hgradient(x, x + 6, list(BRONZE)))
    for y in (8, 56):
        c.fill_rect(0, y - 3, T, 6, vgradient(y - 3, y + 3, list(BRONZE)))
    c.fill_circle(32, 32, 13, INK)
    c.fill_circle(32, 32, 12, RadialGradient((28, 28), 16, [BRONZE[0], BRONZE[1], BRONZE[2]]))
    c.fill_circle(32, 32, 6, RadialGradient((30, 30), 8, ["#ff9a70", "#a01a10"]))
    return c


def rock_chute():
    """A dark mouth in the temple's wall, rimmed with worn stones: rolling stones come out of it."""
    c = Canvas(T, T, "#3a2624")
    for (x, y, w, h) in ((0, 0, 30, 14), (32, 0, 32, 14), (0, 50, 24, 14), (26, 50, 38, 14)):
        c.fill_rounded_rect(x + 1, y + 1, w - 2, h - 2, 3, vgradient(y, y + h, ["#7a5450", "#4a302e"]))
    mouth = Mask(T, T)
    mouth.fill_rounded_rect(6, 14, 58, 36, 14)
    c.fill_mask(mouth, hgradient(6, T, ["#050304", "#1a0e0c", "#3a2420"]))
    c.fill_rect(40, 44, 24, 4, (0, 0, 0, 120))
    return c


def key(metal):
    """A large old key lying on the floor, in the middle of a 64 x 64 picture (taken as a power-up is)."""
    light, mid, dark = metal
    c = Canvas(T, T)
    glow = Mask(T, T)
    glow.fill_ellipse(32, 32, 22)
    c.fill_mask(glow.blur(6), (255, 220, 140, 90))
    c.fill_circle(20, 32, 11, INK)
    c.fill_circle(20, 32, 10, RadialGradient((17, 28), 12, [light, mid, dark]))
    c.fill_circle(20, 32, 4.5, INK)
    c.fill_rect(28, 29, 28, 7, INK)
    c.fill_rect(29, 30, 26, 5, hgradient(29, 55, [light, mid]))
    for x in (44, 51):
        c.fill_rect(x - 1, 35, 6, 10, INK)
        c.fill_rect(x, 35, 4, 9, vgradient(35, 44, [mid, dark]))
    return c


def spider_red():
    """The red temple spider, seen from above facing up; it is not animated, so one picture does."""
    return play.spider("#SPIDER_RED", 0.0)


# Name banners of the temple's rooms; their words are in words.py.
BANNERS = ["fire_hall_banner", "seals_banner", "brood_banner", "roach_banner"]


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    out = [
        ("gfx/seal_gate.png", seal_gate),
        ("gfx/rock_chute.png", rock_chute),
        ("gfx/seal_key.png", functools.partial(key, ("#f0f0f8", "#a8a8b8", "#4a4a58"))),
        ("gfx/roach_key.png", functools.partial(key, (GOLD_LIGHT, GOLD, GOLD_DEEP))),
        ("gfx/spider_red.png", spider_red),
    ]
    for name in BANNERS:
        out += in_both_languages(f"gfx/{name}.png", functools.partial(world_banner, name))
    return out
