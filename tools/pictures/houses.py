"""Picture recipes for the houses and what lies beyond the town: the gates and doors that lead to other
worlds, the houses of the inner quarter, their plank floors and furniture, the healing items with their
inventory pictures, and the tall grass of the wild meadow.

Same view and light as world.py (straight from above, lit from the top left, a dark rim behind
every shape). __main__.py lists these recipes in its PICTURES table.
"""

import functools
import math
import random

from .play import GOLD, GOLD_DEEP, INK, IRON, WOOD, WOOD_DARK, WOOD_LIGHT, emblem
from .world import T, light_falloff, outlined
from ..raster import Canvas, Mask, RadialGradient, hgradient, mix, shade, vgradient, with_alpha

ROOF = {
    # light, mid, dark tiles of each house's roof; the emblem on the ridge says what the house sells
    "attack": ("#d8705a", "#a8422e", "#5e1e14"),
    "shield": ("#7aa8d0", "#40709c", "#1c3656"),
    "health": ("#8cc070", "#4c8a3a", "#22461a"),
    "def": ("#c8a070", "#8e6a3e", "#4a341a"),
}
HOUSE_W, HOUSE_H = 3 * T, 3 * T      # two rows of roof, one of front wall with the door in the middle
WALL_FACE = ("#e6d6b4", "#c4ae86", "#8a7654")


# ---------------------------------------------------------------------------
# Houses of the inner quarter and their doors
# ---------------------------------------------------------------------------


@functools.lru_cache(maxsize=None)
def house(kind):
    """A cottage seen from above: a tiled roof over the top two cells, the lit front wall with a dark
    doorway in the bottom middle cell (the door object is drawn into it) and two small windows."""
    light, mid, dark = ROOF[kind]
    c = Canvas(HOUSE_W, HOUSE_H)
    rnd = random.Random({"attack": 301, "shield": 302, "health": 303, "def": 304}[kind])
    wall_top = 2 * T - 6
    # Front wall: plaster between timber posts.
    c.fill_rect(4, wall_top, HOUSE_W - 8, HOUSE_H - wall_top - 2, INK)
    c.fill_rect(6, wall_top, HOUSE_W - 12, HOUSE_H - wall_top - 4, vgradient(wall_top, HOUSE_H, list(WALL_FACE)))
    for x in (6, 58, 126, HOUSE_W - 14):
        c.fill_rect(x, wall_top, 8, HOUSE_H - wall_top - 4, vgradient(wall_top, HOUSE_H, [WOOD_LIGHT, WOOD_DARK]))
    for x in (22, 142):
        c.fill_rect(x, wall_top + 20, 28, 22, INK)
        c.fill_rect(x + 2, wall_top + 22, 24, 18, vgradient(wall_top + 22, wall_top + 40, ["#fff2b0", "#e0a040"]))
        c.line(x + 14, wall_top + 22, x + 14, wall_top + 40, 2, WOOD_DARK, cap=False)
    # Doorway: the door object covers the middle cell, the frame around it is part of the wall.
    c.fill_rect(T + 8, wall_top + 4, T - 16, HOUSE_H - wall_top - 6, (20, 14, 10, 255))
    # Roof: overlapping rows of tiles, a darker ridge and the emblem plaque on the ridge.
    roof_h = wall_top + 4
    c.fill_rounded_rect(0, 0, HOUSE_W, roof_h, 6, INK)
    c.fill_rounded_rect(2, 2, HOUSE_W - 4, roof_h - 4, 5, dark)
    rows = 9
    for r in range(rows):
        y = 3 + r * (roof_h - 6) / rows
        h = (roof_h - 6) / rows + 2
        x = -(r % 2) * 10
        while x < HOUSE_W:
            tone = rnd.choice([light, mid, mid, mix(mid, dark, 0.3)])
            c.fill_rounded_rect(max(3, x + 1), y, min(19, HOUSE_W - 3 - max(3, x + 1)), h, 3,
                                vgradient(y, y + h, [tone, shade(tone, 0.7)]))
            x += 20
    ridge = roof_h * 0.45
    c.fill_rect(2, ridge - 5, HOUSE_W - 4, 10, vgradient(ridge - 5, ridge + 5, [mix(light, "#ffffff", 0.3), dark]))
    cx = HOUSE_W / 2
    c.fill_circle(cx, ridge, 20, INK)
    c.fill_circle(cx, ridge, 18, vgradient(ridge - 18, ridge + 18, ["#f4e6c4", "#d8c094"]))
    if kind == "def":
        # The healer's house: a green cross on the plaque.
        c.fill_rect(cx - 4, ridge - 12, 8, 24, "#2e8a3a")
        c.fill_rect(cx - 12, ridge - 4, 24, 8, "#2e8a3a")
    else:
        emblem(c, kind, cx, ridge, 22)
    # Chimney.
    c.fill_rect(HOUSE_W - 48, 14, 20, 20, INK)
    c.fill_rect(HOUSE_W - 46, 16, 16, 16, vgradient(16, 32, ["#a09080", "#5a4a40"]))
    c.fill_rect(HOUSE_W - 43, 19, 10, 10, (24, 18, 14, 255))
    light_falloff(c, 0, 0, HOUSE_W, HOUSE_H, 1.08, 0.86)
    return c


def house_door():
    """The door in a house's front wall, a whole cell: planks, iron bands and a ring; walking into it
    enters the house."""
    c = Canvas(T, T)
    x0, x1, y0 = 10, T - 10, 0
    c.fill_rect(x0, y0, x1 - x0, T - y0 - 4, INK)
    boards = 4
    bw = (x1 - x0 - 4) / boards
    for k in range(boards):
        tone = (WOOD, "#8c5a30", "#9c6a3c", WOOD)[k]
        c.fill_rect(x0 + 2 + k * bw + 0.5, y0 + 2, bw - 1, T - y0 - 8,
                    vgradient(y0, T, [mix(tone, "#ffffff", 0.2), tone, shade(tone, 0.75)]))
    for y in (y0 + 12, T - 20):
        c.fill_rect(x0 + 2, y, x1 - x0 - 4, 4, vgradient(y, y + 4, ["#8a8a94", IRON, "#26262c"]))
    c.fill_circle(x1 - 12, 34, 4, INK)
    c.fill_circle(x1 - 12, 34, 2.6, GOLD)
    # The doorstep, lit by the lamp over the door.
    c.fill_rect(x0 - 4, T - 6, x1 - x0 + 8, 6, vgradient(T - 6, T, ["#b8b0a0", "#6a6458"]))
    return c


def town_gate():
    """A gate through the town wall: stone posts that continue the wall and a closed wooden double gate
    between them, seen from above; walking into it leads on."""
    c = Canvas(T, T, "#3e3a34")
    for x in (0, T - 14):
        c.fill_rect(x + 1, 0, 13, T, vgradient(0, T, ["#aca698", "#86806f", "#5e594e"]))
        for y in range(0, T, 16):
            c.fill_rect(x + 1, y, 13, 1.4, (28, 25, 22, 200))
    for k in range(2):
        x = 14 + k * 18
        c.fill_rect(x + 0.5, 2, 17, T - 4, hgradient(x, x + 18, [WOOD_LIGHT, WOOD, WOOD_DARK]))
        for gx in (x + 5, x + 11):
            c.line(gx, 3, gx, T - 3, 0.8, (60, 34, 14, 110), cap=False)
    for y in (12, T - 16):
        c.fill_rect(14, y, 36, 4, vgradient(y, y + 4, ["#8a8a94", IRON, "#26262c"]))
    c.line(32, 2, 32, T - 2, 1.6, INK, cap=False)
    for x in (28, 36):
        c.fill_circle(x, 32, 2.6, INK)
        c.fill_circle(x, 32, 1.7, GOLD)
    return c


def doorway():
    """The way out of a house: a gap in the wall with daylight falling in over a woven mat."""
    c = Canvas(T, T, (30, 24, 20, 255))
    glow = Mask(T, T)
    glow.fill_rect(8, 20, T - 16, T - 20)
    c.fill_mask(glow.copy().blur(6), (255, 236, 180, 150))
    c.fill_rounded_rect(12, 14, T - 24, T - 22, 4, vgradient(14, T - 8, ["#c8a468", "#8a6a3a"]))
    for y in range(18, T - 10, 5):
        c.line(14, y, T - 14, y, 1.2, (90, 60, 30, 140), cap=False)
    c.fill_polygon([(32, 52), (22, 40), (28, 40), (28, 30), (36, 30), (36, 40), (42, 40)],
                   (255, 250, 225, 230))
    return c


def doorway_back():
    """The healer's back door in the top wall: the way out, its arrow pointing up and out."""
    down = doorway()
    c = Canvas(T, T)
    for y in range(T):
        for x in range(T):
            c.set(x, y, down.get(x, T - 1 - y))
    return c


# ---------------------------------------------------------------------------
# Inside the houses
# ---------------------------------------------------------------------------


def floor_planks():
    """Wooden floor boards running across, repeating in both directions."""
    c = Canvas(T, T)
    rnd = random.Random(311)
    board = 16
    for row in range(T // board):
        y = row * board
        split = (row * 37) % T
        for (x, w) in ((split - T, T), (split, T)):
            tone = rnd.choice(["#a0744a", "#94683e", "#aa7c50"])
            c.fill_rect(x, y, w, board, vgradient(y, y + board, [mix(tone, "#ffffff", 0.12), tone,
                                                               shade(tone, 0.8)]))
            for _ in range(3):
                gy = y + rnd.uniform(3, board - 3)
                c.line(max(0, x), gy, min(T, x + w), gy + rnd.uniform(-0.5, 0.5), 0.7, (70, 44, 20, 70),
                       cap=False)
        c.fill_rect(0, y, T, 1, (50, 30, 14, 200))
        c.fill_rect(split, y, 1, board, (50, 30, 14, 200))
    return c


def barrel():
    """A barrel seen from above: its lid with staves and two hoops."""
    c = Canvas(T, T)
    cx = cy = 32
    c.fill_circle(cx, cy, 24, INK)
    c.fill_circle(cx, cy, 22.5, RadialGradient((cx - 6, cy - 7), 30, [WOOD_LIGHT, WOOD, WOOD_DARK]))
    ring = Mask(T, T)
    ring.fill_ellipse(cx, cy, 22.5)
    inner = Mask(T, T)
    inner.fill_ellipse(cx, cy, 19.5)
    c.fill_mask(ring.subtract(inner), vgradient(8, 56, ["#9a9aa4", IRON]))
    c.fill_circle(cx, cy, 18, RadialGradient((cx - 5, cy - 6), 24, ["#c49460", "#8a5a30"]))
    for k in range(-2, 3):
        c.line(cx + k * 7, cy - 17 + abs(k) * 1.5, cx + k * 7, cy + 17 - abs(k) * 1.5, 1, (60, 34, 14, 140), cap=False)
    c.fill_circle(cx + 8, cy - 2, 2, (40, 24, 10, 220))
    return outlined(c, (30, 18, 8, 200))


def rug():
    """A woven rug, two cells wide: a red field with a gold border and a diamond in the middle."""
    W, H = 2 * T, T
    c = Canvas(W, H)
    c.fill_rounded_rect(4, 6, W - 8, H - 12, 3, "#5a1a18")
    c.fill_rounded_rect(7, 9, W - 14, H - 18, 2, vgradient(9, H - 9, ["#b8403a", "#8a2a26"]))
    c.stroke_rounded_rect(12, 14, W - 24, H - 28, 2, 2, GOLD)
    c.fill_polygon([(W / 2, 17), (W / 2 + 24, H / 2), (W / 2, H - 17), (W / 2 - 24, H / 2)], GOLD_DEEP)
    c.fill_polygon([(W / 2, 21), (W / 2 + 18, H / 2), (W / 2, H - 21), (W / 2 - 18, H / 2)], "#e8b44a")
    for x in range(6, W - 4, 4):
        c.line(x, 2, x, 6, 1, "#d8c8a0", cap=False)
        c.line(x, H - 6, x, H - 2, 1, "#d8c8a0", cap=False)
    return c


# ---------------------------------------------------------------------------
# Healing items: a small picture in the world, a larger one on the inventory banner
# ---------------------------------------------------------------------------

# The banner scales an item's picture to 80 %; 50 pixels fill its 44-pixel places with a small margin.
INVENTORY_PICTURE = 50


def potion_shape(c, cx, cy, s):
    """A round flask of red healing draught with a cork, s is its height."""
    r = s * 0.34
    by = cy + s * 0.14
    c.fill_rect(cx - s * 0.11, cy - s * 0.44, s * 0.22, s * 0.3, INK)
    c.fill_circle(cx, by, r + 1.5, INK)
    c.fill_rect(cx - s * 0.08, cy - s * 0.42, s * 0.16, s * 0.3, with_alpha("#d8eef0", 200))
    c.fill_circle(cx, by, r, with_alpha("#d8eef0", 170))
    c.fill_ellipse(cx, by + r * 0.2, r * 0.86, r * 0.72, RadialGradient((cx - r * 0.3, by - r * 0.1), r * 1.4,
                                                                        ["#ff8a80", "#e0242a", "#6a0a10"]))
    c.fill_rect(cx - s * 0.1, cy - s * 0.5, s * 0.2, s * 0.1, vgradient(cy - s * 0.5, cy - s * 0.4,
                                                                          ["#d8b080", "#8a6034"]))
    c.fill_ellipse(cx - r * 0.4, by - r * 0.45, r * 0.22, r * 0.14, (255, 255, 255, 220))


def herb_shape(c, cx, cy, s):
    """A bundle of silver-green healing herb tied with a red string."""
    for k, deg in enumerate((-40, -20, 0, 20, 40)):
        a = math.radians(deg - 90)
        tip = (cx + math.cos(a) * s * 0.45, cy + s * 0.1 + math.sin(a) * s * 0.5)
        c.line(cx, cy + s * 0.4, tip[0], tip[1], s * 0.05, "#3c6a2a")
        for t in (0.45, 0.7, 0.95):
            px, py = cx + (tip[0] - cx) * t, cy + s * 0.4 + (tip[1] - cy - s * 0.4) * t
            c.fill_ellipse(px, py, s * 0.09, s * 0.055, INK)
            c.fill_ellipse(px, py, s * 0.075, s * 0.042, vgradient(py - 3, py + 3, ["#d8f0b0", "#6aa84a"]))
    c.fill_rect(cx - s * 0.08, cy + s * 0.2, s * 0.16, s * 0.07, "#c0242a")


def item(shape, size):
    c = Canvas(size, size)
    shape(c, size / 2, size / 2, size * 0.9)
    return outlined(c, (30, 18, 8, 200))


def heal_potion():
    return item(potion_shape, 32)


def heal_herb():
    return item(herb_shape, 32)


def inventory_heal_potion():
    return item(potion_shape, INVENTORY_PICTURE)


def inventory_heal_herb():
    return item(herb_shape, INVENTORY_PICTURE)


# ---------------------------------------------------------------------------
# The wild meadow
# ---------------------------------------------------------------------------


def tall_grass():
    """A tuft of tall grass standing out of the meadow; some tufts hide something (procedural keys)."""
    c = Canvas(T, T)
    rnd = random.Random(321)
    for _ in range(26):
        x0 = rnd.uniform(18, 46)
        y0 = rnd.uniform(40, 54)
        a = math.radians(rnd.uniform(-130, -50))
        length = rnd.uniform(16, 30)
        x1, y1 = x0 + math.cos(a) * length, y0 + math.sin(a) * length
        tone = rnd.choice(["#8ab858", "#6a9a40", "#a8cc70", "#587e34"])
        c.line(x0, y0, x1, y1, 2.6, (30, 48, 20, 200))
        c.line(x0, y0, x1, y1, 1.6, vgradient(y1, y0, [mix(tone, "#ffffff", 0.3), tone]))
    return c


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    out = [
        ("gfx/house_door.png", house_door),
        ("gfx/town_gate.png", town_gate),
        ("gfx/doorway.png", doorway),
        ("gfx/doorway_back.png", doorway_back),
        ("gfx/floor_planks.png", floor_planks),
        ("gfx/barrel.png", barrel),
        ("gfx/rug.png", rug),
        ("gfx/heal_potion.png", heal_potion),
        ("gfx/heal_herb.png", heal_herb),
        ("gfx/hud/inv_heal_potion.png", inventory_heal_potion),
        ("gfx/hud/inv_heal_herb.png", inventory_heal_herb),
        ("gfx/tall_grass.png", tall_grass),
    ]
    for kind in ROOF:
        out.append((f"gfx/house_{kind}.png", functools.partial(house, kind)))
    return out
