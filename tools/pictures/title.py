"""The boot and title screens: a dusky moor landscape with the game's title, and the moor the end
and options screens reuse."""

import functools
import math
import random

from ..raster import Canvas, Mask, RadialGradient, ValueNoise, draw_text, hgradient, mix, vgradient
from .words import word
from .style import BUTTON_COLORS, GOLD, INK, TEXT_LIGHT, divider, title_fill


def ridge_points(noise, w, base, amp, freq, offset, step=4, extra=None):
    """Top edge of a hill layer as (x, y) points from beyond the left to beyond the right edge."""
    pts = []
    for x in range(-8, w + 9, step):
        y = base - amp * (noise.fbm1(x * freq + offset, 5) - 0.5) * 2
        if extra:
            y += extra(x)
        pts.append((x, y))
    return pts


def ridge_y(pts, x):
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        if xa <= x <= xb:
            return ya + (yb - ya) * (x - xa) / (xb - xa)
    return pts[-1][1]


def tapered_segment(mask, x0, y0, x1, y1, w0, w1):
    """Branch piece narrowing from w0 to w1, with a round joint so consecutive pieces blend."""
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ln / 2, dx / ln / 2
    mask.fill_polygon([(x0 + nx * w0, y0 + ny * w0), (x1 + nx * w1, y1 + ny * w1),
                       (x1 - nx * w1, y1 - ny * w1), (x0 - nx * w0, y0 - ny * w0)])
    if w1 > 1.5:
        mask.fill_ellipse(x1, y1, w1 / 2, w1 / 2)


def grow_branch(mask, rnd, x, y, ang, length, width, depth, lean, tips):
    """Recursive wind-bent branch drawn in a few tapering pieces; tips collects ends for foliage."""
    end_w = max(0.9, width * 0.62)
    pieces = 3
    for i in range(pieces):
        # The prevailing wind from the left slowly bends every limb towards the right.
        if ang < -0.35:
            ang += lean * 0.07
        ang += rnd.uniform(-0.12, 0.12)
        w0 = width + (end_w - width) * i / pieces
        w1 = width + (end_w - width) * (i + 1) / pieces
        x2, y2 = x + math.cos(ang) * length / pieces, y + math.sin(ang) * length / pieces
        tapered_segment(mask, x, y, x2, y2, w0, w1)
        x, y = x2, y2
    if depth == 0:
        tips.append((x, y, length))
        return
    if depth == 1:
        tips.append((x, y, length * 0.8))
    count = 3 if rnd.random() < 0.3 else 2
    for i in range(count):
        spread = (i - (count - 1) / 2) * rnd.uniform(0.5, 0.85) + rnd.uniform(-0.12, 0.12)
        a = ang + spread
        ln = length * rnd.uniform(0.66, 0.82)
        if a < -math.pi / 2 - 0.2:
            ln *= 0.6      # upwind limbs get stunted by the wind
        a = max(-math.pi + 0.3, min(-0.08, a))
        grow_branch(mask, rnd, x, y, a, ln, end_w * rnd.uniform(0.75, 0.95), depth - 1, lean, tips)


def tree_mask(seed, height, lean=1.0, foliage=True, depth=5):
    """Silhouette of a wind-bent moorland hawthorn; returns (mask, root_x, root_y) in mask coordinates."""
    rnd = random.Random(seed)
    w, h = int(height * 2.2), int(height * 1.5)
    m = Mask(w, h)
    rx, ry = w * 0.3, h - 4
    tips = []
    trunk_w = max(2.0, height * 0.07)
    # Root flare so the trunk grows out of the ground rather than standing on a point.
    flare = []
    for i in range(9):
        t = i / 8
        flare.append((rx - trunk_w * (0.5 + 1.6 * (1 - t) ** 2.5), ry + 3 - height * 0.1 * t))
    flare += [(rx + trunk_w * (0.5 + 2.0 * t ** 2.5), ry + 3 - height * 0.1 * (1 - t)) for t in [i / 8 for i in range(9)]]
    m.fill_polygon(flare)
    grow_branch(m, rnd, rx, ry + 2, -math.pi / 2 + 0.05 * lean, height * 0.38, trunk_w, depth, lean, tips)
    if foliage:
        for (tx, ty, ln) in tips:
            for _ in range(2):
                r = height * rnd.uniform(0.028, 0.048) + 1.2
                cx = tx + rnd.uniform(-0.6, 1.4) * r * lean
                cy = ty + rnd.uniform(-0.7, 0.5) * r
                m.fill_ellipse(cx, cy, r * 1.5, r * 0.8)
    return m, int(rx), int(ry)


def place_tree(canvas, ridge, x, height, seed, color, lean=1.0, foliage=True):
    m, rx, ry = tree_mask(seed, height, lean, foliage, 5 if height > 80 else 4)
    canvas.fill_mask(m, color, int(x - rx), int(ridge_y(ridge, x) - ry + 6))


def hill_layer(canvas, pts, top_color, bottom_color, bottom=720, extra=None):
    poly = pts + [(pts[-1][0], bottom + 2), (pts[0][0], bottom + 2)]
    top = min(p[1] for p in pts)
    m = Mask(canvas.w, canvas.h)
    m.fill_polygon(poly)
    if extra:
        extra(m)
    canvas.fill_mask(m, vgradient(top, top + 160, [top_color, bottom_color]))


def mist(canvas, noise, y0, y1, color, strength, scale_x=260.0, scale_y=40.0, seed_off=0.0):
    """Soft band of ground fog: strongest in the middle of [y0, y1], broken up by low-frequency noise."""
    mid, half = (y0 + y1) / 2, (y1 - y0) / 2

    def cover(x, y):
        yy = y + y0
        d = abs(yy - mid) / half
        if d >= 1:
            return 0.0
        band = (1 - d * d) ** 2
        n = noise.fbm2(x / scale_x + seed_off, yy / scale_y, 3)
        return band * strength * max(0.0, min(1.0, (n - 0.3) * 2.2))

    m = Mask.from_func(canvas.w, int(y1 - y0), cover)
    canvas.fill_mask(m, color, 0, int(y0))


@functools.lru_cache(maxsize=None)
def moor_scene():
    """The dusky moor landscape behind the title (shared by the boot and title screens)."""
    W, H = 1280, 720
    c = Canvas(W, H, "#000000")
    noise = ValueNoise(7)
    rnd = random.Random(1701)

    # Sky: night overhead sinking into an ember-coloured horizon.
    c.fill_rect(0, 0, W, H, vgradient(0, 500, [(0.0, "#0d1030"), (0.33, "#27244f"), (0.6, "#5f3a66"),
                                               (0.82, "#b9645c"), (1.0, "#f0a866")]))
    # Stars fade out towards the glowing horizon.
    for _ in range(90):
        x, y = rnd.randrange(W), int(rnd.random() ** 1.6 * 260)
        a = int((1 - y / 260) * rnd.uniform(90, 230))
        c.blend(x, y, (255, 248, 230, a))
        if rnd.random() < 0.12:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.blend(x + dx, y + dy, (255, 248, 230, a // 3))
    sun_x, sun_y = 860, 462
    c.fill_rect(0, 180, W, 380, RadialGradient((sun_x, sun_y), (600, 230),
                                               [(0.0, (255, 220, 160, 190)), (0.35, (255, 175, 115, 90)),
                                                (1.0, (255, 150, 100, 0))]))
    c.fill_circle(sun_x, sun_y, 40, vgradient(sun_y - 40, sun_y + 30, ["#fff6d8", "#ffc98a"]))

    # Long thin dusk clouds, lit from below by the sun.
    for (cx, cy, rx, ry) in ((300, 330, 260, 7), (470, 352, 190, 5), (1040, 300, 230, 8), (930, 372, 260, 5),
                             (150, 410, 170, 4), (1180, 410, 150, 4), (640, 220, 200, 5)):
        pad = 20
        glow = Mask(int(rx * 2 + pad * 2), int(ry * 2 + pad * 2) + 6)
        glow.fill_ellipse(rx + pad, ry + pad + 4, rx * 0.92, ry * 0.8)
        glow.blur(3)
        lift = (cy - 200) / 220
        c.fill_mask(glow, (255, 190, 130, int(60 + 110 * lift)), int(cx - rx - pad), int(cy - ry - pad))
        body = Mask(int(rx * 2 + pad * 2), int(ry * 2 + pad * 2) + 6)
        body.fill_ellipse(rx + pad, ry + pad, rx, ry)
        body.blur(3)
        c.fill_mask(body, mix("#3a2a55", "#8a4d62", lift), int(cx - rx - pad), int(cy - ry - pad))

    # Hill layers from the far horizon to the foreground, each darker and less hazy.
    far = ridge_points(noise, W, 452, 22, 0.006, 3.0)
    hill_layer(c, far, "#a8666c", "#8e5868")
    mist(c, noise, 440, 500, (250, 200, 180), 0.55, seed_off=11.0)

    mid = ridge_points(noise, W, 500, 38, 0.0045, 21.0, extra=lambda x: -26 * math.exp(-((x - 980) / 170) ** 2))
    hill_layer(c, mid, "#6d4160", "#553652")
    for (x, hgt, seed) in ((1000, 46, 5), (1036, 30, 6)):
        place_tree(c, mid, x, hgt, seed, "#553652")
    mist(c, noise, 500, 575, (236, 184, 190), 0.6, seed_off=37.0)

    near = ridge_points(noise, W, 566, 34, 0.004, 51.0, extra=lambda x: -30 * math.exp(-((x - 720) / 150) ** 2))
    hill_layer(c, near, "#3c2845", "#2d1f37")
    # Standing stones on the rise: the moor's landmark.
    for (x, sw, sh, tilt) in ((674, 12, 40, -0.06), (700, 15, 52, 0.02), (730, 11, 34, 0.1), (756, 13, 44, -0.03)):
        gy = ridge_y(near, x) + 5
        top = gy - sh
        pts = [(x - sw / 2, gy), (x - sw / 2 + tilt * sh * 0.3, top + 6), (x - sw / 6 + tilt * sh, top),
               (x + sw / 2 + tilt * sh * 0.8, top + 5), (x + sw / 2, gy)]
        c.fill_polygon(pts, "#2f2139")
    place_tree(c, near, 1090, 70, 3, "#31223b")
    mist(c, noise, 575, 650, (200, 160, 190), 0.5, scale_x=320, seed_off=63.0)

    front = ridge_points(noise, W, 650, 30, 0.0035, 77.0,
                         extra=lambda x: -80 * math.exp(-((x - 150) / 230) ** 2) - 30 * math.exp(-((x - 1250) / 200) ** 2))

    def grass(m):
        for x in range(0, W, 5):
            if rnd.random() < 0.55:
                continue
            gy = ridge_y(front, x) + 3
            for _ in range(rnd.randint(2, 4)):
                bx = x + rnd.uniform(-3, 3)
                hgt = rnd.uniform(5, 15)
                tip = bx + rnd.uniform(1, 6)
                m.fill_polygon([(bx - 1.3, gy), (tip, gy - hgt), (bx + 1.3, gy)])

    hill_layer(c, front, "#1d1626", "#120e18", extra=grass)
    place_tree(c, front, 175, 190, 12, "#17121f")
    place_tree(c, front, 1195, 96, 21, "#17121f")

    # Vignette to frame the title.
    c.fill_rect(0, 0, W, H, RadialGradient((W / 2, H / 2 - 30), (860, 560),
                                           [(0.0, (0, 0, 0, 0)), (0.55, (0, 0, 0, 0)), (1.0, (6, 4, 12, 170))]))
    return c


def game_title(c, ty=270):
    draw_text(c, "VELMOOR", c.w // 2, ty, 16, title_fill(ty, 16, ["#fff4cf", "#f6cf78", "#d48e3c", "#a65a28"]),
              outline=INK, outline_px=6, shadow=(0, 0, 0, 170), shadow_offset=(0, 12), shadow_blur=5,
              glow=(255, 190, 120, 70), glow_px=26,
              bevel=((255, 252, 230, 210), (90, 40, 20, 150), 4))


def bootscreen(lang):
    c = moor_scene().copy()
    game_title(c)
    draw_text(c, word("loading", lang), c.w // 2, 392, 3, TEXT_LIGHT, outline=(20, 14, 28, 200), outline_px=3,
              shadow=(0, 0, 0, 120), shadow_offset=(0, 3), shadow_blur=2)
    return c


def title_screen(lang):
    """Title of the intro world: the boot scene with the game's four choices instead of "loading"."""
    c = moor_scene().copy()
    game_title(c)
    draw_text(c, word("tagline", lang), c.w // 2, 374, 2, (239, 228, 207, 210),
              outline=(20, 14, 28, 170), outline_px=2)
    # A dark band keeps the choices readable over the bright horizon.
    band_y, band_h = 628, 56
    c.fill_rect(0, band_y, c.w, band_h, hgradient(0, c.w, [(0.0, (10, 8, 16, 0)), (0.3, (10, 8, 16, 150)),
                                                           (0.7, (10, 8, 16, 150)), (1.0, (10, 8, 16, 0))]))
    divider(c, c.w // 2, band_y, 300, GOLD)
    divider(c, c.w // 2, band_y + band_h, 300, GOLD)
    choices = word("title_keys", lang)
    fills = {i: BUTTON_COLORS[ch] for i, ch in enumerate(choices)
             if ch in BUTTON_COLORS and choices[i + 1:i + 2] == ":"}
    # Keys without a pad button of that letter are gold.
    space = choices.index(":")
    fills.update({i: "#f6cf78" for i in list(range(space)) + [choices.index("O:")]})
    draw_text(c, choices, c.w // 2, band_y + band_h // 2, 3, TEXT_LIGHT, outline=(8, 8, 14, 220), outline_px=3,
              shadow=(0, 0, 0, 120), shadow_offset=(0, 3), char_fills=fills)
    return c
