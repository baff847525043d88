"""Picture recipes for the things the player meets in the town: coins and power-ups, the crates that sell
them with their price tag, the save point, the transporter road and its stop, the spiders with their health
bar, and the thrown axe.

Same view and light as world.py (straight from above, lit from the top left, a dark rim behind
every shape; the engine adds the cast shadows). __main__.py lists these recipes in its PICTURES table.
"""

import functools
import math
import random

from .world import T, light_falloff, outlined
from ..raster import Canvas, Mask, RadialGradient, draw_text, hgradient, mix, shade, vgradient, with_alpha

INK = (24, 18, 14, 230)
GOLD_LIGHT, GOLD, GOLD_DEEP = "#fff0b0", "#e8b44a", "#8a5a18"
WOOD_LIGHT, WOOD, WOOD_DARK = "#c8945a", "#946236", "#5a3618"
IRON = "#4a4a52"

# The three power-ups share one look (a gem on a gold setting) and differ by colour and emblem.
POWER_UPS = {
    "attack": ("#ff8a70", "#d8302a", "#6e1010"),
    "shield": ("#a8e8ff", "#3a9ad8", "#163e78"),
    "health": ("#b8f59a", "#3cb04a", "#145a22"),
}


# ---------------------------------------------------------------------------
# Emblems (axe, shield, heart) used on crates and power-ups
# ---------------------------------------------------------------------------


def axe_shape(c, cx, cy, s, blade="#d9dee6", handle=WOOD):
    """A small axe, handle from bottom left to top right, a fan-shaped blade at the top; s is its size."""
    h0, h1 = (cx - s * 0.36, cy + s * 0.4), (cx + s * 0.12, cy - s * 0.2)
    bx, by = h1[0] + s * 0.04, h1[1] + s * 0.02
    fan = [(bx - s * 0.04, by + s * 0.04)] + [(bx + math.cos(a) * s * 0.36, by + math.sin(a) * s * 0.36)
                                              for a in [math.radians(-120 + 15 * k) for k in range(11)]]
    c.fill_polygon(fan, INK)
    inner = [(bx + (x - bx) * 0.8 + s * 0.02, by + (y - by) * 0.8) for (x, y) in fan]
    c.fill_polygon(inner, vgradient(by - s * 0.3, by + s * 0.3, ["#ffffff", blade, "#77808c"]))
    c.line(*h0, h1[0] + s * 0.06, h1[1] - s * 0.06, s * 0.17, INK)
    c.line(*h0, h1[0] + s * 0.06, h1[1] - s * 0.06, s * 0.1, hgradient(h0[0], h1[0], [WOOD_LIGHT, handle]))


def shield_shape(c, cx, cy, s, colors):
    """A heater shield of height s."""
    light, mid, dark = colors

    def outline(k):
        w, h = s * 0.42 * k, s * 0.5 * k
        pts = [(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy - h * 0.1)]
        for i in range(1, 9):
            t = i / 8
            pts.append((cx + w * math.cos(t * math.pi / 2), cy - h * 0.1 + h * 1.1 * math.sin(t * math.pi / 2)))
        for i in range(8, 0, -1):
            t = i / 8
            pts.append((cx - w * math.cos(t * math.pi / 2), cy - h * 0.1 + h * 1.1 * math.sin(t * math.pi / 2)))
        pts.append((cx - w, cy - h * 0.1))
        return pts

    c.fill_polygon(outline(1.0), INK)
    c.fill_polygon(outline(0.84), RadialGradient((cx - s * 0.15, cy - s * 0.2), s * 0.7, [light, mid, dark]))
    c.line(cx, cy - s * 0.36, cx, cy + s * 0.36, s * 0.06, with_alpha("#ffffff", 120))


def heart_points(cx, cy, scale):
    pts = []
    for i in range(60):
        t = i / 60 * 2 * math.pi
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * scale, cy + y * scale))
    return pts


def heart_shape(c, cx, cy, s, colors):
    light, mid, dark = colors
    c.fill_polygon(heart_points(cx, cy, s / 30), INK)
    c.fill_polygon(heart_points(cx, cy, s / 36), vgradient(cy - s * 0.4, cy + s * 0.4, [light, mid, dark]))
    c.fill_ellipse(cx - s * 0.17, cy - s * 0.17, s * 0.08, s * 0.055, (255, 255, 255, 190))


def emblem(c, kind, cx, cy, s):
    if kind == "attack":
        axe_shape(c, cx, cy, s)
    elif kind == "shield":
        shield_shape(c, cx, cy, s, POWER_UPS["shield"])
    else:
        heart_shape(c, cx, cy, s, POWER_UPS["health"])


# ---------------------------------------------------------------------------
# Coins and power-ups
# ---------------------------------------------------------------------------


def coin():
    """A gold coin lying on the ground, 32 x 32, stamped with the town's V."""
    S = 32
    c = Canvas(S, S)
    cx = cy = 16
    c.fill_circle(cx, cy, 13, GOLD_DEEP)
    c.fill_circle(cx, cy, 12, RadialGradient((cx - 4, cy - 5), 16, [GOLD_LIGHT, GOLD, "#b07a22"]))
    c.fill_circle(cx, cy, 8.6, RadialGradient((cx + 3, cy + 3), 12, ["#f6cc66", "#d49a36"]))
    draw_text(c, "V", cx, cy + 1, 2, (130, 84, 20, 230))
    c.fill_ellipse(cx - 5, cy - 6, 3.2, 1.8, (255, 255, 255, 170))
    return outlined(c, (60, 36, 8, 200))


@functools.lru_cache(maxsize=None)
def power_up(kind):
    """A glowing gem on a small gold ring with the emblem of what it raises, in the middle of a 64 x 64
    picture: it appears where the crate stood, which the player is touching, so it is taken at once."""
    c = Canvas(T, T)
    cx = cy = 32
    light, mid, dark = POWER_UPS[kind]
    c.fill_circle(cx, cy, 19, RadialGradient((cx, cy), 19, [with_alpha(light, 150), with_alpha(mid, 60),
                                                             with_alpha(mid, 0)]))
    c.fill_circle(cx, cy, 13.5, GOLD_DEEP)
    c.fill_circle(cx, cy, 12.5, vgradient(cy - 13, cy + 13, [GOLD_LIGHT, GOLD, GOLD_DEEP]))
    c.fill_circle(cx, cy, 10, RadialGradient((cx - 3, cy - 4), 14, [mix(light, "#ffffff", 0.4), mid, dark]))
    if kind == "attack":
        axe_shape(c, cx, cy, 15, blade="#ffffff", handle="#f0d8b0")
    elif kind == "shield":
        shield_shape(c, cx, cy, 13, ("#ffffff", "#d8f2ff", "#7ab8e0"))
    else:
        heart_shape(c, cx, cy + 1, 14, ("#ffffff", "#e8ffe0", "#9ad890"))
    c.fill_ellipse(cx - 5, cy - 6, 2.6, 1.6, (255, 255, 255, 200))
    return c


# ---------------------------------------------------------------------------
# Crates that sell a power-up, and their price tag
# ---------------------------------------------------------------------------


@functools.lru_cache(maxsize=None)
def crate(kind):
    """A banded wooden crate seen from above, the power-up's emblem painted on a plaque on its lid."""
    c = Canvas(T, T)
    rnd = random.Random({"attack": 201, "shield": 202, "health": 203}[kind])
    m = 6
    c.fill_rounded_rect(m, m, T - 2 * m, T - 2 * m, 4, WOOD_DARK)
    # Lid boards with their grain.
    board = (T - 2 * m - 4) / 4
    for k in range(4):
        x = m + 2 + k * board
        tone = rnd.choice([WOOD, "#8c5a30", "#9c6a3c"])
        c.fill_rect(x + 0.6, m + 2, board - 1.2, T - 2 * m - 4, vgradient(m, T - m, [mix(tone, "#ffffff", 0.18),
                                                                                      tone, shade(tone, 0.8)]))
        for _ in range(3):
            gx = x + rnd.uniform(2, board - 2)
            c.line(gx, m + 3, gx + rnd.uniform(-1, 1), T - m - 3, 0.8, (60, 34, 14, 90), cap=False)
    # Iron bands with rivets across both ends.
    for y in (m + 5, T - m - 9):
        c.fill_rect(m, y, T - 2 * m, 4, vgradient(y, y + 4, ["#8a8a94", IRON, "#26262c"]))
        for x in (m + 4, T - m - 4):
            c.fill_circle(x, y + 2, 1.4, "#c8c8d0")
    # Plaque with the emblem.
    c.fill_rounded_rect(19, 19, 26, 26, 5, INK)
    c.fill_rounded_rect(20.5, 20.5, 23, 23, 4, vgradient(20, 44, ["#f4e6c4", "#d8c094"]))
    emblem(c, kind, 32, 32, 18)
    light_falloff(c, m, m, T - m, T - m, 1.06, 0.84)
    return outlined(c, (30, 18, 8, 230))


def price_tag():
    """A small paper tag with a coin on it; the engine writes the price (the number of coins) beside it."""
    c = Canvas(24, 20)
    c.fill_polygon([(5, 1), (23, 1), (23, 19), (5, 19), (0, 10)], INK)
    c.fill_polygon([(6, 2.5), (21.5, 2.5), (21.5, 17.5), (6, 17.5), (2, 10)], vgradient(2, 18, ["#fbf2dc", "#e0cca4"]))
    c.fill_circle(5, 10, 1.4, INK)
    c.fill_circle(14, 10, 5.2, GOLD_DEEP)
    c.fill_circle(14, 10, 4.4, RadialGradient((12.5, 8.5), 6, [GOLD_LIGHT, GOLD]))
    return c


# ---------------------------------------------------------------------------
# Save point, transporter road and its stop
# ---------------------------------------------------------------------------


def save_point():
    """A standing stone in a ring of pale pebbles, its rune glowing: touch it to rest and save."""
    c = Canvas(T, T)
    rnd = random.Random(211)
    cx, cy = 32, 32
    c.fill_circle(cx, cy, 30, RadialGradient((cx, cy), 30, [(150, 235, 255, 110), (120, 210, 255, 50),
                                                             (120, 210, 255, 0)]))
    for i in range(12):
        a = i / 12 * 2 * math.pi
        x, y = cx + math.cos(a) * 25, cy + math.sin(a) * 25
        r = rnd.uniform(2.6, 3.6)
        c.fill_ellipse(x + 0.6, y + 0.8, r + 0.4, r * 0.8 + 0.4, (20, 20, 24, 150))
        c.fill_ellipse(x, y, r, r * 0.8, vgradient(y - r, y + r, ["#f2efe6", "#aaa69a"]))
    stone = [(cx + math.cos(a) * 15 * (1 + 0.08 * math.sin(a * 3)), cy + math.sin(a) * 17)
             for a in [k / 20 * 2 * math.pi for k in range(20)]]
    c.fill_polygon(stone, (30, 30, 36, 240))
    inner = [(cx + (x - cx) * 0.9, cy + (y - cy) * 0.9) for (x, y) in stone]
    c.fill_polygon(inner, RadialGradient((cx - 5, cy - 7), 22, ["#b4b6bc", "#7c7f88", "#4c4e56"]))
    glow = Mask(T, T)
    for (x0, y0, x1, y1) in ((32, 21, 32, 43), (32, 27, 26, 22), (32, 27, 38, 22), (32, 35, 26, 40), (32, 35, 38, 40)):
        glow.line(x0, y0, x1, y1, 2.2)
    c.fill_mask(glow.copy().blur(2), (120, 230, 255, 200))
    c.fill_mask(glow, (225, 250, 255, 255))
    return c


def transporter_right():
    """A slab of the rune road, its arrows pointing right: whoever steps on it is carried along."""
    c = Canvas(T, T)
    c.fill_rect(0, 6, T, T - 12, "#3a3440")
    c.fill_rect(0, 8, T, T - 16, vgradient(8, T - 8, ["#8c8296", "#6a6074", "#4c4456"]))
    for x in (0, T - 1):
        c.fill_rect(x, 8, 1, T - 16, (30, 26, 34, 160))
    for k, x in enumerate((12, 34)):
        pts = [(x, 18), (x + 12, 32), (x, 46), (x - 6, 46), (x + 6, 32), (x - 6, 18)]
        c.fill_polygon([(px + 1, py + 1) for (px, py) in pts], (20, 16, 24, 150))
        c.fill_polygon(pts, vgradient(18, 46, [(190, 240, 255, 255), (80, 190, 240, 255)]))
    c.fill_rect(0, 8, T, 2, (255, 255, 255, 40))
    return c


def stop_plate():
    """The end of the rune road: a slab with a glowing bar across the way."""
    c = Canvas(T, T)
    c.fill_rect(0, 6, T, T - 12, "#3a3440")
    c.fill_rect(0, 8, T, T - 16, vgradient(8, T - 8, ["#8c8296", "#6a6074", "#4c4456"]))
    bar = Mask(T, T)
    bar.fill_rounded_rect(26, 14, 12, 36, 5)
    c.fill_mask(bar.copy().blur(3), (255, 150, 90, 170))
    c.fill_mask(bar, vgradient(14, 50, ["#ffe0b0", "#ff8a40", "#c8401a"]))
    c.fill_rect(0, 8, T, 2, (255, 255, 255, 40))
    return c


# ---------------------------------------------------------------------------
# Spiders: walking frames facing up (the engine turns them) and resting frames
# ---------------------------------------------------------------------------

SPIDER = 48
SPIDER_WALK = (0.0, 1.0, 0.0, -1.0)
SPIDER_LOOKS = {
    # body light, body dark, leg colour, marking
    "#SPIDER": ("#8a7a6a", "#3e342c", "#2a221c", "#d8c8a0"),
    "#SPIDER_EVIL": ("#6a2a3a", "#200a12", "#1a0a0e", "#ff3a2a"),
}


def spider(look, step=0.0):
    """A spider seen from above facing up; step in -1..1 swings the legs in their alternating pairs."""
    light, dark, leg, mark = SPIDER_LOOKS[look]
    c = Canvas(SPIDER, SPIDER)
    cx, cy = 24.0, 25.0
    for side in (-1, 1):
        for k, (deg, bend) in enumerate(((-55, -30), (-22, -12), (14, 14), (46, 30))):
            # Legs move in alternating pairs: 0 and 2 of one side with 1 and 3 of the other.
            swing = 12 * step * (1 if (k % 2 == 0) == (side > 0) else -1)
            a = math.radians(deg + swing)
            ax, ay = cx + side * 3.5, cy - 5 + k * 2.6
            knee = (ax + side * 11 * math.cos(a), ay + 11 * math.sin(a))
            b = a + math.radians(bend)
            foot = (knee[0] + side * 8 * math.cos(b), knee[1] + 8 * math.sin(b) + (-3 if k < 2 else 3))
            for width, col in ((3.4, INK), (2.0, leg)):
                c.line(ax, ay, knee[0], knee[1], width, col)
                c.line(knee[0], knee[1], foot[0], foot[1], width * 0.8, col)
    # Abdomen behind, head in front (up).
    c.fill_ellipse(cx, cy + 8, 10.5, 12.5, INK)
    c.fill_ellipse(cx, cy + 8, 9.5, 11.5, RadialGradient((cx - 3, cy + 3), 15, [light, dark]))
    for (dy, r) in ((4, 2.0), (9, 2.6), (14, 1.8)):
        c.fill_circle(cx, cy + dy, r, mark)
    c.fill_ellipse(cx, cy - 6, 6.5, 6.0, INK)
    c.fill_ellipse(cx, cy - 6, 5.6, 5.1, RadialGradient((cx - 2, cy - 8), 8, [light, dark]))
    for ex in (-2.2, 2.2):
        c.fill_circle(cx + ex, cy - 9.5, 1.3, mark if look == "#SPIDER_EVIL" else "#111111")
    for side in (-1, 1):
        c.line(cx + side * 2, cy - 11, cx + side * 3.2, cy - 14.5, 1.6, INK)
    return c


@functools.lru_cache(maxsize=None)
def spider_walk(look, n):
    return spider(look, SPIDER_WALK[n])


@functools.lru_cache(maxsize=None)
def spider_rest(look, n):
    """Resting: facing down towards the camera (the picture turned), legs twitching a little."""
    up = spider(look, 0.25 * (1 if n % 2 else -1))
    c = Canvas(SPIDER, SPIDER)
    for y in range(SPIDER):
        for x in range(SPIDER):
            c.set(x, y, up.get(SPIDER - 1 - x, SPIDER - 1 - y))
    return c


def enemy_health_bar():
    """Enemies' health bar; the engine zooms it to the definition's size and to the hit points left."""
    c = Canvas(40, 6)
    c.fill_rect(0, 0, 40, 6, vgradient(0, 6, ["#ff9a80", "#e0302a", "#7a1010"]))
    c.fill_rect(0, 0, 40, 2, (255, 255, 255, 70))
    return c


def enemy_health_bar_back():
    c = Canvas(40, 6)
    c.fill_rect(0, 0, 40, 6, (16, 10, 12, 220))
    return c


# ---------------------------------------------------------------------------
# The thrown axe (spins while it flies)
# ---------------------------------------------------------------------------


def axe():
    c = Canvas(32, 32)
    axe_shape(c, 14, 17, 30, blade="#e8ecf2")
    return c


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    out = [
        ("gfx/coin.png", coin),
        ("gfx/price_tag.png", price_tag),
        ("gfx/save_point.png", save_point),
        ("gfx/transporter_right.png", transporter_right),
        ("gfx/stop.png", stop_plate),
        ("gfx/axe.png", axe),
        ("gfx/hud/enemy_health_bar.png", enemy_health_bar),
        ("gfx/hud/enemy_health_bar_back.png", enemy_health_bar_back),
    ]
    for kind in POWER_UPS:
        out.append((f"gfx/crate_{kind}.png", functools.partial(crate, kind)))
        out.append((f"gfx/power_up_{kind}.png", functools.partial(power_up, kind)))
    for look, name in (("#SPIDER", "spider"), ("#SPIDER_EVIL", "spider_evil")):
        out.append((f"gfx/{name}.png", functools.partial(spider_rest, look, 0)))
        for folder in ("UP", "DOWN", "LEFT", "RIGHT"):
            for n in range(len(SPIDER_WALK)):
                out.append((f"gfx/anim/{look}/{folder}/{n}.png", functools.partial(spider_walk, look, n)))
        for n in range(2):
            out.append((f"gfx/anim/{look}/DEFAULT/{n}.png", functools.partial(spider_rest, look, n)))
    return out
