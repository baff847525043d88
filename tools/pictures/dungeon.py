"""Picture recipes for the worlds below and beyond the meadow: the spider dungeon, its inner vault and the
dark temple (floors, walls that crack, holes and the rock that rolls into them, levers and iron gates,
stairs), the open loot chests and their switch, and the creatures met there (spider mothers and their
eggs, green slimes, the evil crate, the big cockroach, flames, the gem).

Same view and light as world.py (straight from above, lit from the top left, a dark rim behind
every shape). __main__.py lists these recipes in its PICTURES table.
"""

import functools
import math
import random

from . import play, world
from .play import GOLD, INK, IRON, WOOD, WOOD_DARK, WOOD_LIGHT, emblem
from .world import T, light_falloff, outlined
from ..raster import Canvas, FuncPaint, Mask, RadialGradient, ValueNoise, hgradient, mix, shade, vgradient

# Stone of each underground place: mortar, then the tones of its flagstones.
FLOORS = {
    "dungeon": ("#1c1a1e", ["#5a5660", "#4e4a54", "#625c66", "#55505a"]),
    "temple": ("#1e1214", ["#5e3c3a", "#543432", "#684440", "#4a2e2e"]),
}


def turned(c, quarter_turns):
    """The picture turned clockwise by 90 degrees quarter_turns times (square pictures only)."""
    for _ in range(quarter_turns % 4):
        out = Canvas(c.w, c.h)
        for y in range(c.h):
            for x in range(c.w):
                out.set(c.w - 1 - y, x, c.get(x, y))
        c = out
    return c


def scaled(c, w, h):
    """The picture resampled to w x h (bilinear, straight alpha weighted)."""
    out = Canvas(w, h)
    for y in range(h):
        sy = min(c.h - 1.001, max(0.0, (y + 0.5) * c.h / h - 0.5))
        y0, fy = int(sy), sy - int(sy)
        for x in range(w):
            sx = min(c.w - 1.001, max(0.0, (x + 0.5) * c.w / w - 0.5))
            x0, fx = int(sx), sx - int(sx)
            acc, alpha = [0.0, 0.0, 0.0], 0.0
            for (px, py, wt) in ((x0, y0, (1 - fx) * (1 - fy)), (x0 + 1, y0, fx * (1 - fy)),
                                 (x0, y0 + 1, (1 - fx) * fy), (x0 + 1, y0 + 1, fx * fy)):
                r, g, b, a = c.get(px, py)
                k = wt * a
                acc[0] += r * k
                acc[1] += g * k
                acc[2] += b * k
                alpha += k
            if alpha > 0:
                out.set(x, y, (int(acc[0] / alpha + 0.5), int(acc[1] / alpha + 0.5), int(acc[2] / alpha + 0.5),
                               int(alpha + 0.5)))
    return out


def darkened(c, f):
    out = c.copy()
    d = out.data
    for i in range(0, len(d), 4):
        d[i], d[i + 1], d[i + 2] = int(d[i] * f), int(d[i + 1] * f), int(d[i + 2] * f)
    return out


# ---------------------------------------------------------------------------
# Floors and walls
# ---------------------------------------------------------------------------


@functools.lru_cache(maxsize=None)
def flagstones(kind):
    """Large worn flagstones in a running bond; the pattern repeats every 64 pixels both ways."""
    mortar, tones = FLOORS[kind]
    c = Canvas(T, T, mortar)
    rnd = random.Random(401 if kind == "dungeon" else 402)
    noise = ValueNoise(403)
    for row, (y0, h) in enumerate(((0, 32), (32, 32))):
        shift = 0 if row == 0 else 16
        for k in range(3):
            x = shift + k * 32 - 32
            tone = rnd.choice(tones)
            for off in (0, T):
                sx = x + off
                if sx >= T or sx + 32 <= 0:
                    continue
                c.fill_rounded_rect(sx + 1.5, y0 + 1.5, 29, 29, 3, mix(tone, "#ffffff", 0.18))
                c.fill_rounded_rect(sx + 2.4, y0 + 2.4, 27.6, 27.6, 3, vgradient(y0, y0 + h, [tone, shade(tone, 0.8)]))

    def wear(x, y):
        v = noise.tile2(x / 8.0, y / 8.0, 8, 3)
        return (0, 0, 0, int(max(0.0, v - 0.5) * 140))

    c.fill_rect(0, 0, T, T, FuncPaint(wear))
    # A few cracks, kept off the tile's edges so the repeat stays clean.
    for _ in range(2):
        x, y = rnd.uniform(8, 56), rnd.uniform(8, 56)
        pts = [(x, y)]
        for _ in range(3):
            x, y = min(58, max(6, x + rnd.uniform(-7, 7))), min(58, max(6, y + rnd.uniform(-7, 7)))
            pts.append((x, y))
        c.polyline(pts, 0.9, (20, 16, 18, 170))
    return c


def dungeon_floor():
    return flagstones("dungeon")


def temple_floor():
    return flagstones("temple")


@functools.lru_cache(maxsize=None)
def dungeon_wall():
    """The town's dry-stone wall in the dark: the same stones, less light."""
    return darkened(world.stone_wall(), 0.62)


def bedrock():
    """Solid rock beyond the walls, darker still, so the view never shows the black beyond the map."""
    return darkened(world.stone_wall(), 0.3)


def hole():
    """A pit in the floor: walkers step round it, a rolling rock drops into it."""
    c = Canvas(T, T)
    c.fill_ellipse(32, 32, 29, 27, "#5a4a40")
    c.fill_ellipse(32, 33, 25, 23, RadialGradient((32, 38), 26, ["#000000", "#000000", "#2a201c"]))
    return outlined(c, INK)


ROCK_W = 56    # the rolling rock's width


def boulder_shape(c, cx, cy, r, seed):
    rnd = random.Random(seed)
    pts = []
    for k in range(14):
        a = 2 * math.pi * k / 14
        rr = r * rnd.uniform(0.9, 1.02)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.fill_polygon(pts, RadialGradient((cx - r / 2.5, cy - r / 2.5), r * 1.6, ["#b8b0a0", "#7a7266", "#3e3a34"]))
    for _ in range(5):
        x, y = cx + rnd.uniform(-r / 2, r / 2), cy + rnd.uniform(-r / 2, r / 2)
        c.line(x, y, x + rnd.uniform(-6, 6), y + rnd.uniform(-6, 6), 1.2, (40, 36, 30, 150))


def boulder():
    """The rolling rock: round, heavy, deadly to whoever stands in its way."""
    c = Canvas(ROCK_W, ROCK_W)
    boulder_shape(c, ROCK_W / 2, ROCK_W / 2, ROCK_W / 2 - 3, 421)
    return outlined(c, INK)


# ---------------------------------------------------------------------------
# Levers, gates, stairs, doors
# ---------------------------------------------------------------------------


def lever(pulled):
    """A lever on a stone plinth; the axe thrown at it swings it over and works the gate it names."""
    c = Canvas(T, T)
    c.fill_rounded_rect(14, 36, 36, 22, 4, vgradient(36, 58, ["#9a958a", "#6a665e", "#45423c"]))
    c.fill_rect(24, 40, 16, 6, "#26262c")
    ang = math.radians(-40 if not pulled else 40)
    x1, y1 = 32 + 26 * math.sin(ang), 43 - 26 * math.cos(ang)
    c.line(32, 43, x1, y1, 4.5, INK)
    c.line(32, 43, x1, y1, 3, hgradient(20, 44, ["#c8c8d0", IRON]))
    c.fill_circle(x1, y1, 5.5, INK)
    c.fill_circle(x1, y1, 4.5, RadialGradient((x1 - 1.5, y1 - 1.5), 6, ["#ff9a80", "#c8301a"] if not pulled
                                              else ["#b8f59a", "#2c8a3a"]))
    c.fill_circle(32, 43, 3, "#26262c")
    return outlined(c, INK)


def iron_gate():
    """A portcullis of iron bars across a passage; the lever lifts it (the gate object turns inactive)."""
    c = Canvas(T, T)
    c.fill_rect(0, 0, T, T, (16, 14, 16, 120))
    for x in range(4, T, 10):
        c.fill_rect(x, 0, 5, T, hgradient(x, x + 5, ["#9a9aa4", IRON, "#1e1e24"]))
    for y in (10, 32, 54):
        c.fill_rect(0, y - 3, T, 6, vgradient(y - 3, y + 3, ["#8a8a94", IRON, "#26262c"]))
        for x in range(6, T, 10):
            c.fill_circle(x + 0.5, y, 1.3, "#c8c8d0")
    return c


def stairs(down):
    """A stairway in the floor, the steps getting darker as they go down (or lighter going up)."""
    c = Canvas(T, T, "#2a2628")
    n = 6
    for k in range(n):
        t = k / (n - 1)
        tone = mix("#8a8478", "#161416", t) if down else mix("#161416", "#a49c8c", t)
        y = 4 + k * 9
        c.fill_rect(6, y, T - 12, 9, vgradient(y, y + 9, [mix(tone, "#ffffff", 0.15), shade(tone, 0.75)]))
        c.fill_rect(6, y + 8, T - 12, 1, (0, 0, 0, 140))
    for x in (0, T - 6):
        c.fill_rect(x, 0, 6, T, vgradient(0, T, ["#8f8b80", "#5e594e"]))
    arrow = [(32, 46), (22, 34), (28, 34), (28, 20), (36, 20), (36, 34), (42, 34)] if down else \
        [(32, 18), (22, 30), (28, 30), (28, 44), (36, 44), (36, 30), (42, 30)]
    c.fill_polygon(arrow, (255, 236, 180, 200))
    return c


def temple_door():
    """The dark temple's mouth: a carved arch over a deep violet glow."""
    c = Canvas(T, T, "#2a2226")
    glow = Mask(T, T)
    glow.fill_rounded_rect(12, 10, 40, 54, 18)
    c.fill_mask(glow.copy().blur(5), (170, 80, 255, 200))
    c.fill_mask(glow, vgradient(10, T, ["#100818", "#3a1a5a", "#6a30a0"]))
    for (x, y) in ((6, 8), (58, 8), (6, 36), (58, 36)):
        c.fill_circle(x, y, 3, "#d8b0ff")
    c.stroke_rounded_rect(8, 6, 48, 60, 20, 4, vgradient(6, T, ["#b0a8a0", "#5a5450"]))
    return c


def waystone():
    """A standing stone with glowing runes: walking into it leads out over the moor."""
    c = Canvas(T, T)
    c.fill_ellipse(32, 52, 22, 9, (0, 0, 0, 90))
    pts = [(18, 56), (16, 24), (24, 8), (40, 6), (48, 22), (46, 56)]
    c.fill_polygon(pts, vgradient(6, 56, ["#b4ae9e", "#7e786a", "#4a463e"]))
    for k, y in enumerate((18, 30, 42)):
        c.line(28 + (k % 2) * 4, y, 36 - (k % 2) * 4, y + 6, 2.2, (120, 230, 255, 230))
        c.line(36, y, 28, y + 6, 2.2, (120, 230, 255, 230))
    return outlined(c, INK)


# ---------------------------------------------------------------------------
# Loot: open chests, the switch, the web the player tears, the gem
# ---------------------------------------------------------------------------


@functools.lru_cache(maxsize=None)
def chest(kind):
    """An open chest, its lid thrown back, the power-up's emblem glowing inside: walking into it takes
    the power-up out (the chest's alternative), and the chest stays, empty."""
    c = Canvas(T, T)
    c.fill_rounded_rect(6, 4, T - 12, 20, 4, vgradient(4, 24, [WOOD_LIGHT, WOOD_DARK]))       # lid, opened
    c.fill_rect(6, 12, T - 12, 3, IRON)
    c.fill_rounded_rect(4, 22, T - 8, 38, 4, vgradient(22, 60, [WOOD, WOOD_DARK]))
    c.fill_rect(10, 27, T - 20, 26, vgradient(27, 53, ["#1e120a", "#3a2412"]))
    glow = Mask(T, T)
    glow.fill_ellipse(32, 40, 16, 11)
    c.fill_mask(glow.blur(4), (255, 220, 140, 150))
    emblem(c, kind, 32, 40, 16)
    for x in (4, T - 10):
        c.fill_rect(x, 22, 6, 38, vgradient(22, 60, ["#8a8a94", IRON, "#26262c"]))
    c.fill_rect(28, 54, 8, 6, GOLD)
    return outlined(c, INK)


def loot_switch():
    """A rune pedestal across the way; it asks what was forgotten until a chest's key lets it step aside."""
    c = Canvas(T, T)
    c.fill_rounded_rect(6, 6, 52, 52, 8, vgradient(6, 58, ["#a49c8c", "#6e685c", "#3e3a34"]))
    c.fill_rounded_rect(14, 14, 36, 36, 6, "#26222a")
    glow = Mask(T, T)
    glow.fill_ellipse(32, 32, 12, 12)
    c.fill_mask(glow.copy().blur(4), (255, 200, 90, 170))
    c.fill_polygon([(32, 20), (44, 32), (32, 44), (20, 32)], vgradient(20, 44, ["#fff0b0", GOLD]))
    c.fill_circle(32, 32, 3, INK)
    return outlined(c, INK)


def cobweb():
    """A thick web across a passage (a trigger): it tears as soon as someone walks or throws into it."""
    c = Canvas(T, T)
    col = (230, 230, 236, 170)
    for k in range(8):
        a = math.pi * k / 4
        c.line(32, 32, 32 + 34 * math.cos(a), 32 + 34 * math.sin(a), 1.2, col)
    for r in (8, 15, 22, 29):
        pts = [(32 + r * math.cos(math.pi * k / 4) * (0.92 if k % 2 else 1.0),
                32 + r * math.sin(math.pi * k / 4) * (0.92 if k % 2 else 1.0)) for k in range(9)]
        c.polyline(pts, 1.0, col)
    return c


def gem():
    """The gem of all colours: it drifts about, and whatever it touches stops blocking the way."""
    c = Canvas(32, 32)
    pts = [(16, 2), (28, 12), (16, 30), (4, 12)]
    c.fill_polygon(pts, hgradient(4, 28, ["#ff6a8a", "#ffd04a", "#6aff9a", "#4ab0ff", "#c06aff"]))
    c.fill_polygon([(16, 2), (28, 12), (16, 12), (4, 12)], (255, 255, 255, 90))
    c.line(4, 12, 28, 12, 1, (255, 255, 255, 160))
    return outlined(c, INK)


def crystal():
    """A glow crystal in the wall; it blinks."""
    c = Canvas(32, 32)
    glow = Mask(32, 32)
    glow.fill_ellipse(16, 16, 10, 10)
    c.fill_mask(glow.blur(5), (120, 230, 255, 160))
    c.fill_polygon([(16, 4), (22, 16), (16, 28), (10, 16)], vgradient(4, 28, ["#e8fcff", "#6ad8ff", "#2a6ab0"]))
    return c


def mist():
    """A wisp of mist that fades away."""
    c = Canvas(96, 64)
    m = Mask(96, 64)
    for (x, y, rx, ry) in ((34, 34, 24, 14), (56, 30, 26, 16), (48, 38, 30, 12)):
        m.fill_ellipse(x, y, rx, ry)
    c.fill_mask(m.blur(6), (220, 226, 240, 150))
    return c


# ---------------------------------------------------------------------------
# Fire
# ---------------------------------------------------------------------------


def flame():
    """A tongue of fire from a brazier, moving down the hall until its life ends."""
    c = Canvas(32, 32)
    glow = Mask(32, 32)
    glow.fill_ellipse(16, 17, 12, 12)
    c.fill_mask(glow.blur(4), (255, 140, 40, 150))
    c.fill_polygon([(16, 2), (25, 18), (21, 28), (11, 28), (7, 18)], vgradient(2, 28, ["#fff0a0", "#ff9a2a",
                                                                                        "#c8301a"]))
    c.fill_polygon([(16, 12), (20, 22), (16, 27), (12, 22)], "#fff8d0")
    return c


def brazier():
    """An iron fire bowl; now and then it spits a flame."""
    c = Canvas(T, T)
    c.fill_circle(32, 32, 26, INK)
    c.fill_circle(32, 32, 24, RadialGradient((26, 26), 30, ["#8a8a94", IRON, "#1e1e24"]))
    c.fill_circle(32, 32, 17, RadialGradient((32, 32), 17, ["#fff0a0", "#ff8a2a", "#8a1a0a"]))
    rnd = random.Random(431)
    for _ in range(9):
        x, y = 32 + rnd.uniform(-10, 10), 32 + rnd.uniform(-10, 10)
        c.fill_circle(x, y, rnd.uniform(2, 4), (60, 20, 10, 200))
    return c


# ---------------------------------------------------------------------------
# Creatures
# ---------------------------------------------------------------------------

MOTHER_LOOKS = {
    # body light, body dark, leg colour, marking (the mothers are drawn like a spider, larger)
    "#SPIDER_MOTHER": ("#7a6a9a", "#2a1e3a", "#1e1628", "#f0d070"),
    "#SPIDER_MOTHER_RED": ("#c04a3a", "#4a0a0a", "#2a0808", "#ffd0a0"),
}


@functools.lru_cache(maxsize=None)
def spider_mother(look):
    """A spider mother: a spider of twice the size with a pale egg sac on her back."""
    play.SPIDER_LOOKS.setdefault(look, MOTHER_LOOKS[look])
    c = scaled(play.spider(look, 0.0), T, T)
    c.fill_ellipse(32, 46, 9, 7, INK)
    c.fill_ellipse(32, 46, 8, 6, RadialGradient((29, 43), 10, ["#fff8e8", "#c8bca0"]))
    return c


def egg(evil, hatched):
    """A spider egg, pale or (evil) veined red; hatched, an empty torn shell."""
    c = Canvas(40, 40)
    shell = ["#f4ecd8", "#c8bca0"] if not evil else ["#f0c8c0", "#a04a40"]
    if not hatched:
        c.fill_ellipse(20, 21, 15, 17, RadialGradient((15, 14), 22, shell))
        vein = (140, 40, 40, 200) if evil else (160, 150, 120, 150)
        c.polyline([(12, 12), (17, 20), (14, 30)], 1.2, vein)
        c.polyline([(26, 10), (23, 22), (28, 32)], 1.2, vein)
    else:
        c.fill_ellipse(20, 24, 15, 12, "#2a2420")
        pts = [(5, 24), (9, 17), (13, 22), (17, 15), (21, 21), (25, 14), (29, 21), (35, 18), (35, 28), (30, 36),
               (10, 36), (5, 28)]
        for k in range(0, len(pts) - 5):
            c.line(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], 3, shell[1])
        c.fill_ellipse(20, 30, 14, 6, shell[0])
    return outlined(c, INK)


def slime():
    """A green slime: the axe goes straight through it, so walk round it."""
    c = Canvas(48, 48)
    c.fill_ellipse(24, 28, 20, 16, RadialGradient((18, 20), 26, ["#d8ffb0", "#5ad04a", "#1a6a1a"]))
    c.fill_ellipse(17, 21, 5, 3, (255, 255, 255, 150))
    for ex in (17, 31):
        c.fill_circle(ex, 28, 3.4, "#0e2a0e")
        c.fill_circle(ex - 1, 27, 1.1, "#ffffff")
    return outlined(c, (10, 40, 10, 230))


def evil_crate():
    """A crate that walks: the town's crate, darker, with eyes in the gap of its lid."""
    c = darkened(play.crate("attack"), 0.55)
    c.fill_rect(16, 28, 32, 9, (10, 6, 4, 255))
    for ex in (24, 40):
        c.fill_circle(ex, 32.5, 3, "#ff3a1a")
        c.fill_circle(ex, 32.5, 1.2, "#fff0a0")
    return c


def cockroach():
    """The big cockroach: a glossy brown armoured back, long feelers, six spiky legs (facing up)."""
    c = Canvas(T, T)
    for side in (-1, 1):
        for k, (y, a) in enumerate(((24, -40), (34, 0), (44, 40))):
            ang = math.radians(a)
            x1, y1 = 32 + side * (12 + 18 * math.cos(ang)), y + 18 * math.sin(ang)
            c.line(32 + side * 10, y, x1, y1, 3, INK)
            c.line(32 + side * 10, y, x1, y1, 1.8, "#4a2a14")
        c.line(32 + side * 4, 12, 32 + side * 20, -2, 1.4, "#3a2010")
    c.fill_ellipse(32, 38, 16, 23, INK)
    c.fill_ellipse(32, 38, 14.5, 21.5, RadialGradient((26, 28), 28, ["#c88a4a", "#7a4418", "#2e1406"]))
    c.line(32, 22, 32, 60, 1.2, (30, 14, 4, 200))
    c.fill_ellipse(32, 15, 10, 7, INK)
    c.fill_ellipse(32, 15, 9, 6, "#3a2010")
    c.fill_ellipse(26, 30, 4, 8, (255, 240, 200, 70))
    return c


# ---------------------------------------------------------------------------
# More slabs of the rune road
# ---------------------------------------------------------------------------


def transporter(quarter_turns):
    return turned(play.transporter_right(), quarter_turns)


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    out = [
        ("gfx/dungeon_floor.png", dungeon_floor),
        ("gfx/temple_floor.png", temple_floor),
        ("gfx/dungeon_wall.png", dungeon_wall),
        ("gfx/bedrock.png", bedrock),
        ("gfx/hole.png", hole),
        ("gfx/boulder.png", boulder),
        ("gfx/lever.png", functools.partial(lever, False)),
        ("gfx/lever_pulled.png", functools.partial(lever, True)),
        ("gfx/iron_gate.png", iron_gate),
        ("gfx/stairs_down.png", functools.partial(stairs, True)),
        ("gfx/stairs_up.png", functools.partial(stairs, False)),
        ("gfx/temple_door.png", temple_door),
        ("gfx/waystone.png", waystone),
        ("gfx/loot_switch.png", loot_switch),
        ("gfx/cobweb.png", cobweb),
        ("gfx/gem.png", gem),
        ("gfx/crystal.png", crystal),
        ("gfx/mist.png", mist),
        ("gfx/flame.png", flame),
        ("gfx/brazier.png", brazier),
        ("gfx/spider_egg.png", functools.partial(egg, False, False)),
        ("gfx/spider_egg_open.png", functools.partial(egg, False, True)),
        ("gfx/spider_egg_evil.png", functools.partial(egg, True, False)),
        ("gfx/spider_egg_evil_open.png", functools.partial(egg, True, True)),
        ("gfx/spider_mother.png", functools.partial(spider_mother, "#SPIDER_MOTHER")),
        ("gfx/spider_mother_red.png", functools.partial(spider_mother, "#SPIDER_MOTHER_RED")),
        ("gfx/slime.png", slime),
        ("gfx/evil_crate.png", evil_crate),
        ("gfx/cockroach.png", cockroach),
        ("gfx/transporter_down.png", functools.partial(transporter, 1)),
        ("gfx/transporter_left.png", functools.partial(transporter, 2)),
        ("gfx/transporter_up.png", functools.partial(transporter, 3)),
    ]
    for kind in play.POWER_UPS:
        out.append((f"gfx/chest_{kind}.png", functools.partial(chest, kind)))
    return out
