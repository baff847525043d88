"""Picture recipes for the first playable world: ground tiles, scenery, the campfire and the player.

Everything is seen from straight above with light from the top left; the engine adds the cast shadows
(a dark copy of each picture shifted to the bottom right), so pictures carry only their own shading.
__main__.py lists these recipes in its PICTURES table.
"""

import functools
import math
import random

from ..raster import (Canvas, FuncPaint, Mask, RadialGradient, ValueNoise, hgradient, mix, rgba, shade,
                    vgradient, with_alpha)

T = 64          # ground tile size; every map position in the worlds is a multiple of it
FRINGE = 8      # soft border of path and water tiles, which are T + 2 * FRINGE wide and overlap


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def smooth(e0, e1, v):
    t = clamp01((v - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def wrapped(x, y, size=T, reach=12):
    """Copies of (x, y) shifted by whole tiles so marks near one edge continue on the opposite edge."""
    xs = [x] + ([x + size] if x < reach else []) + ([x - size] if x > size - reach else [])
    ys = [y] + ([y + size] if y < reach else []) + ([y - size] if y > size - reach else [])
    return [(a, b) for a in xs for b in ys]


def light_falloff(c, x0, y0, x1, y1, top=1.12, bottom=0.72):
    """Darkens the picture from its top-left corner towards its bottom-right one (the lit side)."""
    d = c.data
    span = (x1 - x0) + (y1 - y0) or 1
    for y in range(c.h):
        for x in range(c.w):
            i = (y * c.w + x) * 4
            if d[i + 3] == 0:
                continue
            t = clamp01(((x - x0) + (y - y0)) / span)
            f = top + (bottom - top) * t
            d[i] = min(255, int(d[i] * f))
            d[i + 1] = min(255, int(d[i + 1] * f))
            d[i + 2] = min(255, int(d[i + 2] * f))


def outlined(c, color, px=1):
    """Puts a dark rim of px pixels behind every shape so scenery reads against busy ground."""
    rim = c.alpha_mask().dilate(px)
    out = Canvas(c.w, c.h)
    out.fill_mask(rim, color)
    out.blit(c, 0, 0)
    return out


# ---------------------------------------------------------------------------
# Ground: grass, path, water (all repeat seamlessly every 64 pixels)
# ---------------------------------------------------------------------------

GRASS_DARK = "#3d6a2b"
GRASS_LIGHT = "#7dab4b"
BLADE_LIGHT = (168, 210, 104)
BLADE_DARK = (38, 72, 28)


def grass_base(variant_seed, blotch):
    """Shared grass field (identical at all tile edges) plus a variant patch that fades out before them."""
    base = ValueNoise(41)
    fine = ValueNoise(42)
    patch = ValueNoise(variant_seed)
    grain = random.Random(variant_seed * 7 + 1)
    jitter = [grain.uniform(-7, 7) for _ in range(T * T)]
    lo, hi = rgba(GRASS_DARK), rgba(GRASS_LIGHT)

    def paint(x, y):
        n = base.tile2(x / 16.0, y / 16.0, 4, 3)
        m = fine.tile2(x / 4.0, y / 4.0, 16, 2)
        t = clamp01(0.18 + 0.75 * n + 0.35 * (m - 0.5))
        win = (math.sin(math.pi * (x + 0.5) / T) * math.sin(math.pi * (y + 0.5) / T)) ** 2
        f = 1.0 + blotch * win * (patch.fbm2(x / 14.0, y / 14.0, 2) - 0.5)
        j = jitter[y * T + x]
        return tuple(max(0, min(255, int((lo[i] + (hi[i] - lo[i]) * t) * f + j))) for i in range(3)) + (255,)

    c = Canvas(T, T)
    c.fill_rect(0, 0, T, T, FuncPaint(paint))
    return c


def grass_blades(c, rnd, count, light=BLADE_LIGHT, dark=BLADE_DARK):
    """Short blades seen from above: a dark stroke under a lit one, wrapped across the tile edges."""
    for _ in range(count):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        ang = -math.pi / 2 + rnd.uniform(-0.7, 0.7)
        ln = rnd.uniform(2.5, 5.5)
        dx, dy = math.cos(ang) * ln, math.sin(ang) * ln
        a = rnd.randint(110, 200)
        for (px, py) in wrapped(x, y):
            c.line(px + 0.8, py + 0.8, px + dx + 0.8, py + dy + 0.8, 1.1, with_alpha(dark, a // 2), cap=False)
            c.line(px, py, px + dx, py + dy, 1.0, with_alpha(light, a), cap=False)


def grass_0():
    c = grass_base(101, 0.10)
    grass_blades(c, random.Random(11), 150)
    return c


def grass_1():
    """Grass with clover leaves and a few tiny white blossoms."""
    c = grass_base(102, 0.14)
    rnd = random.Random(12)
    grass_blades(c, rnd, 120)
    for _ in range(7):
        x, y = rnd.uniform(8, 56), rnd.uniform(8, 56)
        for k in range(3):
            a = k * 2 * math.pi / 3 + rnd.uniform(0, 0.5)
            cx, cy = x + math.cos(a) * 1.8, y + math.sin(a) * 1.8
            c.fill_circle(cx + 0.6, cy + 0.6, 1.7, (30, 60, 24, 120))
            c.fill_circle(cx, cy, 1.6, (96, 150, 64, 255))
    for _ in range(6):
        x, y = rnd.uniform(6, 58), rnd.uniform(6, 58)
        c.fill_circle(x + 0.5, y + 0.6, 1.3, (20, 40, 16, 110))
        c.fill_circle(x, y, 1.1, (246, 244, 226, 255))
        c.blend(int(x), int(y), (250, 214, 90, 255))
    return c


def grass_2():
    """Rougher grass with darker tufts and two pebbles."""
    c = grass_base(103, 0.22)
    rnd = random.Random(13)
    for _ in range(5):
        x, y = rnd.uniform(10, 54), rnd.uniform(10, 54)
        for _ in range(9):
            ang = -math.pi / 2 + rnd.uniform(-1.1, 1.1)
            ln = rnd.uniform(3, 7)
            c.line(x, y, x + math.cos(ang) * ln, y + math.sin(ang) * ln, 1.2, (44, 84, 30, 200), cap=False)
    grass_blades(c, rnd, 130)
    for (x, y, r) in ((18, 44, 2.6), (47, 20, 2.0)):
        c.fill_ellipse(x + 1, y + 1.2, r + 0.4, r * 0.8 + 0.3, (20, 30, 14, 140))
        c.fill_ellipse(x, y, r, r * 0.8, vgradient(y - r, y + r, ["#c9c2b2", "#8b8474"]))
    return c


MEADOW_PATTERN = ("0102", "2001", "0210", "1020")


def meadow():
    """Four by four grass cells in one picture, for the large areas outside the town's walls."""
    tiles = [grass_0(), grass_1(), grass_2()]
    c = Canvas(4 * T, 4 * T)
    for gy, row in enumerate(MEADOW_PATTERN):
        for gx, k in enumerate(row):
            c.blit(tiles[int(k)], gx * T, gy * T)
    return c


def fringed_tile(texture, edge_seed):
    """(T + 2*FRINGE)-square tile: opaque 64x64 core, soft ragged border fading over the neighbours.

    texture(u, v) must repeat every 64 pixels; the core starts at (FRINGE, FRINGE), so neighbouring
    tiles that overlap show identical colours where they meet and only outer borders look ragged.
    """
    S = T + 2 * FRINGE
    edge = ValueNoise(edge_seed)

    def paint(x, y):
        r, g, b = texture((x - FRINGE) % T, (y - FRINGE) % T)
        dx = max(FRINGE - x - 0.5, x + 0.5 - (FRINGE + T), 0.0)
        dy = max(FRINGE - y - 0.5, y + 0.5 - (FRINGE + T), 0.0)
        d = math.hypot(dx, dy)
        if d <= 0:
            return (r, g, b, 255)
        reach = 2.0 + 5.5 * edge.fbm2(x / 6.0, y / 6.0, 2)
        return (r, g, b, int(255 * smooth(0.0, 1.0, (reach - d) / 2.5)))

    c = Canvas(S, S)
    c.fill_rect(0, 0, S, S, FuncPaint(paint))
    return c


def periodic_marks(rnd, grid, draw, skip=0.0):
    """Calls draw(canvas, x, y, rnd) once per cell of a grid x grid raster (jittered, some cells skipped)
    into a 64x64 layer with wrap-around, so marks spread evenly instead of bunching up."""
    layer = Canvas(T, T)
    cell = T / grid
    for k in range(grid * grid):
        x, y = (k % grid + rnd.random()) * cell, (k // grid + rnd.random()) * cell
        if rnd.random() < skip:
            continue
        state = rnd.random()
        for (px, py) in wrapped(x, y):
            draw(layer, px, py, random.Random(state))
    return layer


def path_tile():
    noise = ValueNoise(51)
    fine = ValueNoise(52)
    lo, hi = rgba("#7a5b3a"), rgba("#b08c5e")
    grain = random.Random(53)
    jitter = [grain.uniform(-8, 8) for _ in range(T * T)]
    rnd = random.Random(54)

    def pebble(layer, x, y, r):
        s = r.uniform(1.0, 2.2)
        layer.fill_ellipse(x + 0.8, y + 0.9, s + 0.3, s * 0.8 + 0.2, (60, 42, 26, 110))
        tone = r.choice(["#b8a27e", "#a08a6c", "#c4b090", "#8f7c62"])
        layer.fill_ellipse(x, y, s, s * 0.8, vgradient(y - s, y + s, [mix(tone, "#ffffff", 0.2), tone]))

    def rut(layer, x, y, r):
        ln = r.uniform(5, 10)
        layer.line(x, y, x + ln, y + r.uniform(-1.0, 1.0), 1.2, (90, 66, 40, 60), cap=False)

    marks = periodic_marks(rnd, 3, rut, skip=0.4)
    marks.blit(periodic_marks(rnd, 4, pebble, skip=0.25), 0, 0)

    def texture(u, v):
        n = noise.tile2(u / 16.0, v / 16.0, 4, 3)
        m = fine.tile2(u / 4.0, v / 4.0, 16, 2)
        t = clamp01(0.15 + 0.8 * n + 0.3 * (m - 0.5))
        j = jitter[v * T + u]
        base = [lo[i] + (hi[i] - lo[i]) * t + j for i in range(3)]
        mr, mg, mb, ma = marks.get(u, v)
        a = ma / 255.0
        return tuple(max(0, min(255, int(base[i] * (1 - a) + (mr, mg, mb)[i] * a))) for i in range(3))

    return fringed_tile(texture, 55)


def water_tile():
    noise = ValueNoise(61)
    swell = ValueNoise(62)
    deep, shallow = rgba("#24506f"), rgba("#3f86a8")
    rnd = random.Random(63)

    def ripple(layer, x, y, r):
        ln = r.uniform(5, 11)
        pts = [(x + i * ln / 6, y + math.sin(i / 6 * math.pi) * -1.6) for i in range(7)]
        layer.polyline(pts, 1.1, (214, 240, 250, r.randint(90, 170)))

    def sparkle(layer, x, y, r):
        layer.fill_circle(x, y, 0.9, (255, 255, 255, r.randint(150, 230)))

    marks = periodic_marks(rnd, 4, ripple, skip=0.2)
    marks.blit(periodic_marks(rnd, 3, sparkle, skip=0.4), 0, 0)

    def texture(u, v):
        n = noise.tile2(u / 16.0, v / 16.0, 4, 3)
        s = swell.tile2(u / 8.0 + 0.0, v / 4.0, 8, 2)
        t = clamp01(0.1 + 0.7 * n + 0.35 * (s - 0.5))
        base = [deep[i] + (shallow[i] - deep[i]) * t for i in range(3)]
        mr, mg, mb, ma = marks.get(u, v)
        a = ma / 255.0
        return tuple(max(0, min(255, int(base[i] * (1 - a) + (mr, mg, mb)[i] * a))) for i in range(3))

    return fringed_tile(texture, 64)


# ---------------------------------------------------------------------------
# Stone wall: the top of a dry-stone wall, repeating in both directions
# ---------------------------------------------------------------------------


def stone_wall():
    c = Canvas(T, T, "#3e3a34")
    rnd = random.Random(71)
    noise = ValueNoise(72)
    tones = ["#8f8b80", "#7d786d", "#9c978b", "#86806f", "#a29a88"]
    course = 16
    for row in range(T // course):
        y0 = row * course
        x = (row * 23) % T - T
        while x < T:
            w = rnd.choice([18, 20, 22, 24, 26, 28])
            tone = rnd.choice(tones)
            r = rnd.uniform(2.5, 4.5)
            moss = []
            if rnd.random() < 0.22:
                moss = [(rnd.uniform(3, w - 3), rnd.uniform(3, course - 3), rnd.uniform(1.5, 3.5),
                         rnd.uniform(1.2, 2.4), rnd.randint(150, 220)) for _ in range(4)]
            # A stone crossing the left edge is drawn again one tile to the right, identically.
            for off in (0, T):
                sx = x + off
                if sx >= T or sx + w <= 0:
                    continue
                ins = 1.4
                box = (sx + ins, y0 + ins, w - 2 * ins, course - 2 * ins)
                # Lit top-left rim, dark bottom-right rim, face in between.
                c.fill_rounded_rect(box[0] + 0.8, box[1] + 0.8, box[2], box[3], r, (28, 25, 22, 200))
                c.fill_rounded_rect(*box, r, mix(tone, "#ffffff", 0.35))
                c.fill_rounded_rect(box[0] + 1.1, box[1] + 1.1, box[2] - 1.6, box[3] - 1.6, r - 0.5,
                                    vgradient(box[1], box[1] + box[3], [tone, shade(tone, 0.78)]))
                for (mx, my, mrx, mry, ma) in moss:
                    c.fill_ellipse(sx + mx, y0 + my, mrx, mry, (92, 128, 58, ma))
            x += w

    def grit(x, y):
        v = noise.tile2(x / 4.0, y / 4.0, 16, 2)
        return (0, 0, 0, int(max(0.0, v - 0.55) * 160))

    c.fill_rect(0, 0, T, T, FuncPaint(grit))
    return c


# ---------------------------------------------------------------------------
# Trees: trunk on a middle layer, crown high above the player
# ---------------------------------------------------------------------------


def tree_trunk():
    """Trunk base and roots; the crown picture covers its upper part in the world."""
    c = Canvas(T, T)
    rnd = random.Random(81)
    bark = hgradient(20, 44, ["#9a7148", "#6d4a2c", "#3b2716"])
    roots = Mask(T, T)
    for (ex, ey, w) in ((9, 58, 6.0), (20, 61, 6.5), (44, 61, 6.5), (55, 57, 5.5), (32, 62, 6.0)):
        pts = []
        for i in range(7):
            t = i / 6
            pts.append((32 + (ex - 32) * t, 44 + (ey - 44) * t ** 0.8 + math.sin(t * 3.1) * 1.5))
        for i, (a, b) in enumerate(zip(pts, pts[1:])):
            roots.line(a[0], a[1], b[0], b[1], w * (1.0 - 0.6 * i / 6))
    trunk = Mask(T, T)
    trunk.fill_polygon([(21, 0), (43, 0), (44, 30), (47, 50), (17, 50), (20, 30)])
    roots.union(trunk)
    c.fill_mask(roots.copy().dilate(1), "#24170d")
    c.fill_mask(roots, bark)
    # Bark grooves and a lit edge on the left.
    for _ in range(9):
        x = rnd.uniform(23, 41)
        y0, y1 = rnd.uniform(0, 18), rnd.uniform(26, 48)
        c.line(x, y0, x + rnd.uniform(-1.5, 1.5), y1, 1.2, (40, 26, 14, 150), cap=False)
    c.line(23, 1, 22, 46, 1.6, (200, 160, 110, 90), cap=False)
    # Moss where the roots meet the ground.
    for _ in range(10):
        c.fill_ellipse(rnd.uniform(16, 48), rnd.uniform(46, 58), rnd.uniform(1.2, 2.6), rnd.uniform(1, 2),
                       (86, 124, 52, rnd.randint(140, 220)))
    return c


def leafy_clumps(c, rnd, cx, cy, radius, clumps, palette, clump_r=(10, 16)):
    """Canopy made of overlapping leaf clumps, outer ones first and darker, inner ones last and lit."""
    dark, mid, light, glint = palette
    spots = []
    for _ in range(clumps):
        a = rnd.uniform(0, 2 * math.pi)
        d = radius * math.sqrt(rnd.random()) * 0.82
        spots.append((cx + math.cos(a) * d, cy + math.sin(a) * d, rnd.uniform(*clump_r)))
    spots.sort(key=lambda s: -math.hypot(s[0] - cx, s[1] - cy))
    for (x, y, r) in spots:
        k = 1 - math.hypot(x - cx, y - cy) / (radius + 1)
        top = mix(mid, light, 0.3 + 0.6 * k)
        c.fill_ellipse(x + r * 0.12, y + r * 0.15, r * 1.02, r * 0.98, with_alpha(dark, 190))
        c.fill_ellipse(x, y, r, r * 0.94, RadialGradient((x - r * 0.35, y - r * 0.4), r * 1.45, [top, mid, dark]))
        for _ in range(int(r * 0.9)):
            a = rnd.uniform(math.pi * 0.9, math.pi * 1.8)
            d = rnd.uniform(0.2, 0.85) * r
            lx, ly = x + math.cos(a) * d, y + math.sin(a) * d
            c.fill_ellipse(lx, ly, rnd.uniform(1.0, 2.0), rnd.uniform(0.7, 1.3),
                           with_alpha(glint, rnd.randint(90, 190)))


def crown(seed, palette, lumps=46):
    S = 128
    c = Canvas(S, S)
    rnd = random.Random(seed)
    noise = ValueNoise(seed + 1)
    cx, cy, R = 64, 62, 52
    outline = []
    for i in range(72):
        a = i / 72 * 2 * math.pi
        r = R + 7 * (noise.fbm1(i * 0.35, 2) - 0.5) * 2
        outline.append((cx + math.cos(a) * r, cy + math.sin(a) * r * 0.96))
    c.fill_polygon(outline, palette[0])
    leafy_clumps(c, rnd, cx, cy, R - 6, lumps, palette)
    light_falloff(c, 14, 12, 116, 116)
    return outlined(c, (16, 30, 14, 220))


OAK = ("#1f4620", "#3d7a33", "#8cc25a", "#c8e58a")
DARK_OAK = ("#163524", "#2c5e3c", "#5f9a5a", "#a2cf8c")


def tree_crown():
    return crown(91, OAK)


def tree_crown_dark():
    return crown(92, DARK_OAK, lumps=54)


# ---------------------------------------------------------------------------
# Rock, bush, flowers
# ---------------------------------------------------------------------------


def rock():
    c = Canvas(T, T)
    rnd = random.Random(101)
    noise = ValueNoise(102)
    cx, cy = 31, 33
    pts = []
    for i in range(24):
        a = i / 24 * 2 * math.pi
        r = 22 + 6 * (noise.fbm1(i * 0.45, 2) - 0.5) * 2
        pts.append((cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r * 0.88))
    c.fill_polygon(pts, vgradient(cy - 22, cy + 22, ["#a7a398", "#77736a", "#4f4c46"]))
    # Lit facets towards the top left.
    for (fx, fy, fr) in ((24, 24, 11), (36, 22, 8), (20, 35, 7)):
        facet = [(fx + math.cos(a) * fr * rnd.uniform(0.7, 1.1), fy + math.sin(a) * fr * rnd.uniform(0.6, 0.9))
                 for a in [k * math.pi / 3 for k in range(6)]]
        c.fill_polygon(facet, (214, 210, 198, 70))
    for (x0, y0, x1, y1) in ((30, 30, 40, 40), (40, 40, 46, 38), (22, 40, 27, 46)):
        c.line(x0, y0, x1, y1, 1.3, (40, 38, 34, 170))
        c.line(x0 - 0.8, y0 - 0.8, x1 - 0.8, y1 - 0.8, 0.8, (220, 216, 204, 70))
    for _ in range(14):
        a = rnd.uniform(math.pi * 1.05, math.pi * 1.75)
        d = rnd.uniform(6, 18)
        c.fill_ellipse(cx + math.cos(a) * d, cy + math.sin(a) * d * 0.85, rnd.uniform(1.5, 3.5),
                       rnd.uniform(1.2, 2.5), (98, 138, 62, rnd.randint(150, 230)))
    return outlined(c, (30, 28, 24, 230))


def bush():
    c = Canvas(T, T)
    rnd = random.Random(111)
    c.fill_ellipse(32, 33, 24, 22, "#1f4a22")
    leafy_clumps(c, rnd, 32, 33, 19, 16, ("#1d4420", "#3a7a36", "#7fbf55", "#c2e48a"), clump_r=(7, 11))
    for _ in range(9):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(4, 17)
        x, y = 32 + math.cos(a) * d, 33 + math.sin(a) * d
        c.fill_circle(x + 0.6, y + 0.7, 2.0, (40, 10, 10, 150))
        c.fill_circle(x, y, 1.8, "#c8343a")
        c.blend(int(x - 0.6), int(y - 0.6), (255, 200, 200, 220))
    light_falloff(c, 8, 10, 56, 56, 1.08, 0.8)
    return outlined(c, (16, 30, 14, 220))


def flowers(seed, colors):
    c = Canvas(T, T)
    rnd = random.Random(seed)
    spots = []
    while len(spots) < 7:
        x, y = rnd.uniform(10, 54), rnd.uniform(10, 54)
        if all(math.hypot(x - a, y - b) > 11 for a, b in spots):
            spots.append((x, y))
    for (x, y) in spots:
        for _ in range(3):
            a = rnd.uniform(0, 2 * math.pi)
            lx, ly = x + math.cos(a) * 5, y + math.sin(a) * 5
            c.line(x, y, lx, ly, 2.2, (44, 96, 40, 230))
    for (x, y) in spots:
        petal = rnd.choice(colors)
        r = rnd.uniform(3.0, 4.2)
        c.fill_circle(x + 1.2, y + 1.4, r + 1.0, (16, 36, 14, 90))
        turn = rnd.uniform(0, 1)
        for k in range(5):
            a = (k / 5 + turn) * 2 * math.pi
            px, py = x + math.cos(a) * r * 0.62, y + math.sin(a) * r * 0.62
            c.fill_ellipse(px, py, r * 0.5, r * 0.5, RadialGradient((px - 1, py - 1), r * 0.8,
                                                                    [mix(petal, "#ffffff", 0.45), petal,
                                                                     shade(petal, 0.75)]))
        c.fill_circle(x, y, r * 0.32, "#f3c640")
        c.blend(int(x - 0.5), int(y - 0.5), (255, 250, 200, 230))
    return c


def flowers_0():
    return flowers(121, ["#f6e36a", "#ffffff", "#f8f0c0"])


def flowers_1():
    return flowers(122, ["#b77be0", "#e05f9a", "#8f6ad8"])


def reeds():
    """Reeds and a lily pad for pond edges (decoration, drawn over the water's border)."""
    c = Canvas(T, T)
    rnd = random.Random(131)
    c.fill_ellipse(45, 45, 9.5, 7.5, (20, 40, 30, 120))
    c.fill_ellipse(44, 44, 9, 7, vgradient(37, 51, ["#6fae52", "#3c7a34"]))
    notch = Mask(T, T, 255)
    cut = Mask(T, T)
    cut.fill_polygon([(44, 44), (54, 39), (54, 46)])
    c.multiply_alpha(notch.subtract(cut))
    c.fill_circle(41, 42, 2.2, "#f7d6e8")
    c.fill_circle(41, 42, 0.9, "#f3c640")
    for _ in range(11):
        bx, by = rnd.uniform(12, 34), rnd.uniform(20, 40)
        ang = -math.pi / 2 + rnd.uniform(-0.5, 0.5)
        ln = rnd.uniform(10, 18)
        tx, ty = bx + math.cos(ang) * ln, by + math.sin(ang) * ln
        c.line(bx + 1, by + 1, tx + 1, ty + 1, 1.6, (20, 40, 16, 110))
        c.line(bx, by, tx, ty, 1.5, vgradient(ty, by, ["#b4d46a", "#4f8a3a"]))
        if rnd.random() < 0.5:
            c.fill_ellipse(tx, ty + 2, 1.6, 3.2, "#6b4326")
    return c


# ---------------------------------------------------------------------------
# Campfire: eight frames of one flicker cycle (ANIM_PATH/#CAMPFIRE/DEFAULT/n.png)
# ---------------------------------------------------------------------------

CAMPFIRE_FRAMES = 8


def campfire_base():
    c = Canvas(T, T)
    rnd = random.Random(141)
    cx, cy = 32, 34
    for i in range(10):
        a = i / 10 * 2 * math.pi + 0.2
        x, y = cx + math.cos(a) * 23, cy + math.sin(a) * 20
        r = rnd.uniform(5.0, 6.5)
        c.fill_ellipse(x + 1, y + 1.2, r + 0.6, r * 0.8 + 0.6, (20, 16, 12, 170))
        c.fill_ellipse(x, y, r, r * 0.8, vgradient(y - r, y + r, ["#b9b3a6", "#6e695f"]))
        c.fill_ellipse(x - r * 0.3, y - r * 0.3, r * 0.35, r * 0.25, (240, 236, 226, 110))
    c.fill_ellipse(cx, cy, 17, 14, RadialGradient((cx, cy), (17, 14), ["#2a1a12", "#1a110c", "#3a2a20"]))
    for (a, ln) in ((0.35, 30), (-0.5, 28), (1.6, 24)):
        dx, dy = math.cos(a) * ln / 2, math.sin(a) * ln / 2 * 0.8
        c.line(cx - dx + 0.8, cy - dy + 1, cx + dx + 0.8, cy + dy + 1, 5.2, (20, 12, 8, 160))
        c.line(cx - dx, cy - dy, cx + dx, cy + dy, 4.6, hgradient(cx - dx, cx + dx, ["#6a4426", "#3a2414"]))
        for s in (-1, 1):
            c.fill_circle(cx + s * dx, cy + s * dy, 2.4, "#c98e56")
            c.fill_circle(cx + s * dx, cy + s * dy, 1.2, "#7a5030")
    return c


@functools.lru_cache(maxsize=None)
def campfire_frame(n):
    t = n / CAMPFIRE_FRAMES
    c = Canvas(T, T)
    cx, cy = 32, 34
    glow = 0.85 + 0.15 * math.sin(2 * math.pi * t)
    c.fill_rect(0, 0, T, T, RadialGradient((cx, cy - 4), 31, [(255, 176, 84, int(170 * glow)),
                                                               (255, 126, 44, int(80 * glow)),
                                                               (255, 100, 30, 0)]))
    c.blit(campfire_base(), 0, 0)
    c.fill_ellipse(cx, cy, 11, 8, RadialGradient((cx, cy), 11, ["#fff2a0", "#ff9a30", (200, 60, 20, 0)]))

    # Flame tongues: heights and sway loop exactly once per cycle.
    tongues = [(-6, 15, 0.0), (5, 16, 1.7), (0, 22, 3.3), (-2, 12, 4.4), (7, 11, 5.6)]
    layers = [((220, 70, 24, 235), 1.0, 1.0), ((255, 150, 40, 245), 0.72, 0.78), ((255, 236, 150, 255), 0.42, 0.5)]
    for (col, wk, hk) in layers:
        for (ox, h, ph) in tongues:
            hh = 1.45 * h * (0.75 + 0.25 * math.sin(2 * math.pi * t * 2 + ph)) * hk
            sway = 2.2 * math.sin(2 * math.pi * t + ph)
            bx, by = cx + ox, cy + 3
            w = 7.0 * wk
            tip = (bx + sway, by - hh)
            pts = [(bx - w, by)]
            for k in range(1, 6):
                s = k / 6
                pts.append((bx - w * (1 - s) ** 0.8 + sway * s * s, by - hh * s))
            pts.append(tip)
            for k in range(5, 0, -1):
                s = k / 6
                pts.append((bx + w * (1 - s) ** 0.8 + sway * s * s, by - hh * s))
            pts.append((bx + w, by))
            c.fill_polygon(pts, col)
    # Embers hide where the tongues start.
    c.fill_ellipse(cx, cy + 3, 14, 4.5, RadialGradient((cx, cy + 3), (14, 4.5), [(255, 214, 130, 235),
                                                                               (255, 130, 40, 170),
                                                                               (200, 60, 20, 0)]))
    rnd = random.Random(151)
    for i in range(5):
        start, speed, drift = rnd.random(), rnd.choice([1, 2]), rnd.uniform(-5, 5)
        s = (start + t * speed) % 1.0
        x = cx + drift * s + 2 * math.sin(2 * math.pi * (s + i * 0.2))
        y = cy - 10 - s * 24
        c.fill_circle(x, y, 1.1, (255, 220, 120, int(240 * (1 - s))))
    return c


def campfire():
    return campfire_frame(0)


# ---------------------------------------------------------------------------
# Player: a hooded traveller seen from straight above
# ---------------------------------------------------------------------------

HERO_W, HERO_H = 48, 64
SKIN = "#e0b48c"
HAIR = "#5b3a22"
TUNIC = "#3f7f78"
CLOAK = "#8a3030"
BOOT = "#4a3020"


def hero(forward, step=0.0, breath=0.0, face=False):
    """Draws the traveller facing up (forward=-1) or down (+1) towards the camera.

    step in -1..1 moves one foot forward and the other back, with the opposite arm swinging along;
    breath in -1..1 lets the shoulders and the cloak rise and fall a little. Shading is kept centred
    so the engine can rotate the walking frames to every direction without the light looking wrong.
    Measures are on a small grid (side = across the body, fwd = along the facing) scaled by K.
    """
    K = 1.25
    c = Canvas(HERO_W, HERO_H)
    cx, cy = 24.0, 32.0

    def at(side, fwd):
        return cx + side * K, cy + forward * fwd * K

    def blob(side, fwd, rx, ry, paint, light=(0.0, 0.0), stops=None):
        """Ellipse on the grid; with stops, a radial gradient lit from the grid offset `light`."""
        x, y = at(side, fwd)
        if stops is not None:
            lx, ly = at(side + light[0], fwd + light[1])
            paint = RadialGradient((lx, ly), max(rx, ry) * K * 1.1, stops)
        c.fill_ellipse(x, y, rx * K, ry * K, paint)

    def stroke(a, b, width, paint):
        (x0, y0), (x1, y1) = at(*a), at(*b)
        c.line(x0, y0, x1, y1, width * K, paint, cap=False)

    # Feet under everything, one forward while the other trails behind.
    for side, s in ((-6.5, step), (6.5, -step)):
        fwd = 3 + 9 * s
        blob(side, fwd, 4.6, 6.2, (20, 12, 8, 200))
        blob(side, fwd, 3.9, 5.5, None, (0, 2), ["#7a5538", BOOT])
    # Cloak hangs behind the shoulders and sways against the step.
    sway, back = -step * 1.2, -7 - breath * 0.6
    blob(sway, back, 13.2 + breath * 0.3, 10.2, (30, 10, 10, 220))
    blob(sway, back, 12.4 + breath * 0.3, 9.4, None, (0, 0), [mix(CLOAK, "#ffffff", 0.15), CLOAK, shade(CLOAK, 0.7)])
    for fold in (-5, 0, 5):
        stroke((fold - step, -11), (fold * 1.2 - step * 1.5, -15.5), 0.8, (60, 16, 16, 140))
    # The hood lies folded on the back, just behind the head.
    blob(0, -6.5, 7.5, 4.2, (40, 12, 12, 200))
    blob(0, -6.5, 6.8, 3.6, shade(CLOAK, 0.85))
    # Arms swing opposite to the feet.
    for side, s in ((-14.0, -step), (14.0, step)):
        fwd = 1 + 5 * s
        blob(side, fwd, 4.4, 6.8, (16, 30, 28, 220))
        blob(side, fwd, 3.7, 6.1, None, (0, 0), [mix(TUNIC, "#ffffff", 0.25), TUNIC])
        blob(side, fwd + 6, 2.9, 2.9, (40, 24, 16, 200))
        blob(side, fwd + 6, 2.4, 2.4, SKIN)
    # Shoulders and a leather strap across them.
    rx, ry = 13.5 + breath * 0.4, 8.5 + breath * 0.3
    blob(0, 0, rx + 0.9, ry + 0.9, (16, 30, 28, 230))
    blob(0, 0, rx, ry, None, (0, 0), [mix(TUNIC, "#ffffff", 0.3), TUNIC, shade(TUNIC, 0.7)])
    stroke((-11, -4), (10, 5), 2.2, "#6a4426")
    blob(10, 5, 1.5, 1.5, "#d8b26a")
    # Head: hair from above; when facing the camera the face shows at the front.
    blob(-8.2, 1.5, 1.8, 2.6, SKIN)
    blob(8.2, 1.5, 1.8, 2.6, SKIN)
    blob(0, 1.5, 9.2, 9.2, (30, 18, 10, 240))
    if face:
        blob(0, 1.5, 8.4, 8.4, None, (0, -3), [mix(HAIR, "#ffffff", 0.2), HAIR])
        blob(0, 4.9, 6.4, 4.6, None, (0, -1), [mix(SKIN, "#ffffff", 0.2), SKIN])
        blob(0, 1.7, 6.8, 2.3, HAIR)
        for side in (-2.7, 2.7):
            blob(side, 5.1, 0.95, 0.95, "#2a1a14")
        blob(0, 7.1, 0.8, 0.8, shade(SKIN, 0.8))
    else:
        blob(0, 1.5, 8.4, 8.4, None, (0, 0), [mix(HAIR, "#ffffff", 0.22), HAIR, shade(HAIR, 0.8)])
        for strand in (-3, 0, 3):
            stroke((strand * 0.8, 7.5), (strand, -3.5), 0.7, (40, 24, 12, 120))
    return c


HERO_WALK = (0.0, 1.0, 0.0, -1.0)     # frame 0 is the standing pose the engine shows when the player stops
HERO_BREATH = (0.0, 1.0, 0.0, -1.0)


@functools.lru_cache(maxsize=None)
def hero_walk(n):
    """Walking up; the engine turns these frames for the other three directions."""
    return hero(-1, HERO_WALK[n])


@functools.lru_cache(maxsize=None)
def hero_idle(n):
    """Standing and facing the camera, breathing slowly (not rotated by the engine)."""
    return hero(1, 0.0, HERO_BREATH[n], face=True)


def player():
    return hero_idle(0)


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    out = [
        ("gfx/grass_0.png", grass_0),
        ("gfx/grass_1.png", grass_1),
        ("gfx/grass_2.png", grass_2),
        ("gfx/meadow.png", meadow),
        ("gfx/path.png", path_tile),
        ("gfx/water.png", water_tile),
        ("gfx/stone_wall.png", stone_wall),
        ("gfx/tree_trunk.png", tree_trunk),
        ("gfx/tree_crown.png", tree_crown),
        ("gfx/tree_crown_dark.png", tree_crown_dark),
        ("gfx/rock.png", rock),
        ("gfx/bush.png", bush),
        ("gfx/flowers_0.png", flowers_0),
        ("gfx/flowers_1.png", flowers_1),
        ("gfx/reeds.png", reeds),
        ("gfx/campfire.png", campfire),
        ("gfx/player.png", player),
    ]
    for n in range(CAMPFIRE_FRAMES):
        out.append((f"gfx/anim/#CAMPFIRE/DEFAULT/{n}.png", functools.partial(campfire_frame, n)))
    for folder in ("UP", "DOWN", "LEFT", "RIGHT"):
        for n in range(len(HERO_WALK)):
            out.append((f"gfx/anim/#PLAYER/{folder}/{n}.png", functools.partial(hero_walk, n)))
    for n in range(len(HERO_BREATH)):
        out.append((f"gfx/anim/#PLAYER/DEFAULT/{n}.png", functools.partial(hero_idle, n)))
    return out
