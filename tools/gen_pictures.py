#!/usr/bin/env python3
"""Generates the demo game's pictures (screens, HUD, world tiles and objects) into data/gfx deterministically.

Usage: gen_pictures.py [outdir [name-filter ...]]  (outdir defaults to data/ beside tools/; filters
select pictures whose path contains any of the given words, handy while iterating on one picture).
"""

import functools
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pictures_dungeon  # noqa: E402
import pictures_houses  # noqa: E402
import pictures_npcs  # noqa: E402
import pictures_play  # noqa: E402
import pictures_swamp  # noqa: E402
import pictures_world  # noqa: E402
from raster import (Canvas, FuncPaint, Mask, RadialGradient, ValueNoise, draw_text,  # noqa: E402
                    hgradient, mix, rgba, rounded_rect_points, shade, vgradient, with_alpha)

# Shared palette so every screen feels like one game.
GOLD = "#d8b26a"
GOLD_DARK = "#6b4c24"
INK = "#1a1220"
PANEL_TOP = (38, 42, 60, 200)
PANEL_BOTTOM = (16, 17, 27, 200)
TEXT_LIGHT = "#efe4cf"
BUTTON_COLORS = {"A": "#6fd16a", "B": "#ef5b4f", "X": "#5aa2ef", "Y": "#f2cf48"}


def title_fill(y, scale, stops):
    """Vertical gradient spanning the capital height of text centred on y."""
    h = 7 * scale
    return vgradient(y - h / 2, y + h / 2, stops)


# ---------------------------------------------------------------------------
# Boot screen: dusky moor landscape with the game title
# ---------------------------------------------------------------------------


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


def bootscreen():
    c = moor_scene().copy()
    game_title(c)
    draw_text(c, "loading...", c.w // 2, 392, 3, TEXT_LIGHT, outline=(20, 14, 28, 200), outline_px=3,
              shadow=(0, 0, 0, 120), shadow_offset=(0, 3), shadow_blur=2)
    return c


def title_screen():
    """Title of the intro world: the boot scene with the game's four choices instead of "loading"."""
    c = moor_scene().copy()
    game_title(c)
    draw_text(c, "a tale of the heather and the stones", c.w // 2, 374, 2, (239, 228, 207, 210),
              outline=(20, 14, 28, 170), outline_px=2)
    # A dark band keeps the choices readable over the bright horizon.
    band_y, band_h = 628, 56
    c.fill_rect(0, band_y, c.w, band_h, hgradient(0, c.w, [(0.0, (10, 8, 16, 0)), (0.3, (10, 8, 16, 150)),
                                                           (0.7, (10, 8, 16, 150)), (1.0, (10, 8, 16, 0))]))
    divider(c, c.w // 2, band_y, 300, GOLD)
    divider(c, c.w // 2, band_y + band_h, 300, GOLD)
    choices = "SPACE: new game    A: continue    O: options    Y: quit"
    fills = {i: BUTTON_COLORS[ch] for i, ch in enumerate(choices)
             if ch in BUTTON_COLORS and choices[i + 1:i + 2] == ":"}
    # Keys without a pad button of that letter are gold.
    fills.update({i: "#f6cf78" for i in list(range(5)) + [choices.index("O:")]})
    draw_text(c, choices, c.w // 2, band_y + band_h // 2, 3, TEXT_LIGHT, outline=(8, 8, 14, 220), outline_px=3,
              shadow=(0, 0, 0, 120), shadow_offset=(0, 3), char_fills=fills)
    return c


# ---------------------------------------------------------------------------
# Overlay panels
# ---------------------------------------------------------------------------


def panel(w, h, border=GOLD, border_dark=GOLD_DARK, top=PANEL_TOP, bottom=PANEL_BOTTOM, radius=16):
    """Translucent dark rounded panel with a double metal border and corner studs."""
    c = Canvas(w, h)
    c.fill_rounded_rect(0, 0, w, h, radius, vgradient(0, h, [top, bottom]))
    # Faint sheen on the upper half so the panel does not read as a flat hole.
    c.fill_rounded_rect(4, 4, w - 8, h * 0.45, radius - 4, vgradient(4, h * 0.45, [(255, 255, 255, 26),
                                                                                    (255, 255, 255, 0)]))
    c.stroke_rounded_rect(0, 0, w, h, radius, 4, border_dark)
    c.stroke_rounded_rect(1, 1, w - 2, h - 2, radius - 1, 2.2, vgradient(0, h, [mix(border, "#ffffff", 0.35),
                                                                                 border, shade(border, 0.7)]))
    c.stroke_rounded_rect(8, 8, w - 16, h - 16, radius - 6, 1.2, with_alpha(border, 110))
    for (x, y) in ((8, 8), (w - 8, 8), (8, h - 8), (w - 8, h - 8)):
        diamond(c, x, y, 5, border, border_dark)
    return c


def diamond(c, x, y, r, color, edge):
    c.fill_polygon([(x, y - r - 1.5), (x + r + 1.5, y), (x, y + r + 1.5), (x - r - 1.5, y)], edge)
    c.fill_polygon([(x, y - r), (x + r, y), (x, y + r), (x - r, y)], vgradient(y - r, y + r, [mix(color, "#ffffff", 0.4),
                                                                                               shade(color, 0.8)]))


def divider(c, cx, y, half, color):
    """Thin ornamental rule that fades out to both sides, with a diamond in the middle."""
    c.fill_rect(cx - half, y - 1, half * 2, 2, hgradient(cx - half, cx + half, [with_alpha(color, 0), color,
                                                                                  with_alpha(color, 0)]))
    diamond(c, cx, y, 4, color, GOLD_DARK)


def hint(c, text, cx, cy, scale=3):
    """Small control hint where gamepad button letters are coloured like the buttons."""
    fills = {}
    for i, ch in enumerate(text):
        nxt = text[i + 1] if i + 1 < len(text) else ""
        if ch in BUTTON_COLORS and nxt == ":":
            fills[i] = BUTTON_COLORS[ch]
    draw_text(c, text, cx, cy, scale, TEXT_LIGHT, outline=(8, 8, 14, 220), outline_px=scale,
              shadow=(0, 0, 0, 110), shadow_offset=(0, scale), char_fills=fills)


def big_title(c, text, cx, cy, scale, stops, glow):
    draw_text(c, text, cx, cy, scale, title_fill(cy, scale, stops), outline=INK, outline_px=max(3, scale // 2),
              shadow=(0, 0, 0, 150), shadow_offset=(0, scale // 2 + 2), shadow_blur=2,
              glow=glow, glow_px=scale * 2, bevel=((255, 255, 240, 170), (40, 20, 10, 110), max(1, scale // 3)))


GOLD_TEXT = ["#fff3cf", "#f3cb74", "#c7843a"]


def pause_panel():
    c = panel(480, 160)
    big_title(c, "PAUSE", 240, 64, 7, GOLD_TEXT, (255, 200, 120, 50))
    divider(c, 240, 104, 150, GOLD)
    hint(c, "A: resume   Y: quit", 240, 127)
    return c


def continue_panel():
    c = panel(480, 160)
    big_title(c, "CONTINUE?", 240, 64, 7, GOLD_TEXT, (255, 200, 120, 50))
    divider(c, 240, 104, 150, GOLD)
    hint(c, "A: yes   B: no", 240, 127)
    return c


def gameover_panel():
    c = panel(640, 240, border="#c0524a", border_dark="#4a1614", top=(46, 18, 24, 205), bottom=(14, 6, 10, 205))
    big_title(c, "GAME OVER", 320, 104, 10, ["#ffd2b8", "#f0614a", "#a31d22", "#5e0c12"], (255, 60, 40, 70))
    divider(c, 320, 176, 210, "#c0524a")
    hint(c, "A: try again   B: title", 320, 204)
    return c


SCREEN_W, SCREEN_H = 1280, 720     # the internal screen of ini.ini


def full_screen(panel_canvas, veil):
    """The engine draws the pause, game-over and controller pictures at (0, 0) at their own size, so
    each is a whole screen: a translucent veil over the frozen game with the panel in the middle."""
    c = Canvas(SCREEN_W, SCREEN_H)
    c.fill_rect(0, 0, SCREEN_W, SCREEN_H, RadialGradient((SCREEN_W / 2, SCREEN_H / 2), (900, 560),
                                                         [with_alpha(veil, 90), with_alpha(veil, 200)]))
    c.blit(panel_canvas, (SCREEN_W - panel_canvas.w) // 2, (SCREEN_H - panel_canvas.h) // 2)
    return c


def pause_screen():
    return full_screen(pause_panel(), (8, 8, 16))


def gameover_screen():
    return full_screen(gameover_panel(), (40, 4, 8))


def nocontroller_screen():
    return full_screen(nocontroller_panel(), (8, 8, 16))


def gamepad(c, cx, cy, s):
    """Gamepad seen from above, s = overall width; drawn with an ink outline so it reads when small."""
    body = Mask(c.w, c.h)
    bw, bh = s * 0.62, s * 0.34
    body.fill_rounded_rect(cx - bw / 2, cy - bh / 2, bw, bh, bh * 0.45)
    for side in (-1, 1):
        gx = cx + side * s * 0.3
        body.fill_polygon(rounded_rect_points(gx - s * 0.16, cy - bh * 0.45, s * 0.32, bh * 1.2, s * 0.15))
        body.fill_ellipse(gx + side * s * 0.02, cy + bh * 0.55, s * 0.13, s * 0.17)
    outline = body.copy().dilate(3)
    c.fill_mask(outline, INK)
    c.fill_mask(body, vgradient(cy - bh, cy + bh * 1.3, ["#9aa3b8", "#5d6478", "#3a3f50"]))
    # D-pad.
    dx, dy, arm = cx - s * 0.29, cy - s * 0.02, s * 0.055
    c.fill_rect(dx - arm * 2.6, dy - arm, arm * 5.2, arm * 2, "#22242e")
    c.fill_rect(dx - arm, dy - arm * 2.6, arm * 2, arm * 5.2, "#22242e")
    # Face buttons in their usual colours.
    bx, by, off, br = cx + s * 0.29, cy - s * 0.02, s * 0.075, s * 0.04
    for (ox, oy, col) in ((0, off, BUTTON_COLORS["A"]), (off, 0, BUTTON_COLORS["B"]),
                          (-off, 0, BUTTON_COLORS["X"]), (0, -off, BUTTON_COLORS["Y"])):
        c.fill_circle(bx + ox, by + oy, br + 1.5, "#1b1d25")
        c.fill_circle(bx + ox, by + oy, br, vgradient(by + oy - br, by + oy + br, [mix(col, "#ffffff", 0.35), col]))
    # Thumbsticks.
    for sx in (cx - s * 0.11, cx + s * 0.11):
        c.fill_circle(sx, cy + s * 0.09, s * 0.06, "#1b1d25")
        c.fill_circle(sx, cy + s * 0.085, s * 0.042, vgradient(cy, cy + s * 0.14, ["#6b7186", "#343846"]))


def nocontroller_panel():
    c = panel(640, 240)
    big_title(c, "CONTROLLER LOST", 320, 50, 6, GOLD_TEXT, (255, 200, 120, 45))
    gamepad(c, 320, 128, 150)
    # Red "disconnected" badge on the pad's shoulder.
    bx, by = 392, 98
    c.fill_circle(bx, by, 15, INK)
    c.fill_circle(bx, by, 12, vgradient(by - 12, by + 12, ["#ff8a7a", "#c8302a"]))
    c.line(bx - 5, by - 5, bx + 5, by + 5, 3.2, "#fff2ea")
    c.line(bx - 5, by + 5, bx + 5, by - 5, 3.2, "#fff2ea")
    hint(c, "connect a controller", 320, 204)
    return c


# ---------------------------------------------------------------------------
# Small icons and banner
# ---------------------------------------------------------------------------


def loading_icon():
    """Hourglass with falling sand, outlined so it reads on light and dark backgrounds."""
    S = 64
    ic = Canvas(S, S)
    cx = 32
    top, bot, neck, half = 13, 51, 32, 13.5

    def glass_half_width(y):
        t = abs(y - neck) / (neck - top)
        return 2.0 + (half - 2.0) * (math.sin(min(1.0, t) * math.pi / 2) ** 0.8)

    right = [(cx + glass_half_width(y), y) for y in [top + i * (bot - top) / 40 for i in range(41)]]
    left = [(2 * cx - x, y) for (x, y) in reversed(right)]
    glass = right + left
    ic.fill_polygon(glass, (200, 230, 255, 80))
    # Sand left in the upper bulb: a bowl-shaped surface sinking into the neck.
    sand_top = 23
    upper = [(cx + glass_half_width(y) - 1, y) for y in [sand_top + i * (neck - 1 - sand_top) / 12 for i in range(13)]]
    upper_l = [(2 * cx - x, y) for (x, y) in reversed(upper)]
    surface = [(cx - glass_half_width(sand_top) + 1, sand_top), (cx, sand_top + 3),
               (cx + glass_half_width(sand_top) - 1, sand_top)]
    sand = vgradient(14, 52, ["#ffe29a", "#e8a948", "#b9742c"])
    ic.fill_polygon(surface[1:] + upper + upper_l + surface[:1], sand)
    # Heap in the lower bulb and the thin falling stream.
    heap = [(cx - glass_half_width(49) + 1, 50), (cx - 6, 45), (cx, 41), (cx + 6, 45), (cx + glass_half_width(49) - 1, 50)]
    ic.fill_polygon(heap, sand)
    ic.fill_rect(cx - 0.6, neck, 1.4, 10, "#f2c061")
    # Glass rim and highlight.
    rim = Mask(S, S)
    rim.fill_polygon(glass)
    inner = rim.copy()
    inner_shrunk = Mask(S, S)
    inner_shrunk.fill_polygon([(cx + (x - cx) * 0.86, y) for (x, y) in glass])
    inner.subtract(inner_shrunk)
    ic.fill_mask(inner, (225, 242, 255, 200))
    ic.line(cx - 9, 17, cx - 6, 25, 1.6, (255, 255, 255, 150))
    # Wooden frame: caps and posts.
    wood = vgradient(6, 58, ["#c58a4e", "#8a5428", "#5c3418"])
    for x in (15.5, 46.5):
        ic.fill_rect(x - 1.5, 11, 3, 42, wood)
    for y in (6, 51):
        ic.fill_rounded_rect(11, y, 42, 7, 2.5, vgradient(y, y + 7, ["#d9a066", "#8a5428", "#5c3418"]))
    # Dark outline behind everything.
    shape = ic.alpha_mask()
    halo = shape.copy().dilate(2)
    out = Canvas(S, S)
    out.fill_mask(halo, (16, 10, 18, 230))
    out.blit(ic, 0, 0)
    return out


def dialog_banner():
    W, H, R = 1280, 200, 26
    noise = ValueNoise(99)
    c = Canvas(W, H)
    shape = Mask(W, H)
    shape.fill_rounded_rect(0, 0, W, H, R)
    base_top, base_bot = rgba("#f1e0b4"), rgba("#e0c48e")
    burnt = rgba("#7a4a22")

    def edge_distance(x, y):
        # Distance to the rounded outline (inside positive), used for the browned edges.
        qx = max(abs(x + 0.5 - W / 2) - (W / 2 - R), 0.0)
        qy = max(abs(y + 0.5 - H / 2) - (H / 2 - R), 0.0)
        inside_corner = math.hypot(qx, qy)
        if qx > 0 and qy > 0:
            return R - inside_corner
        return min(W / 2 - abs(x + 0.5 - W / 2), H / 2 - abs(y + 0.5 - H / 2))

    def parchment(x, y):
        t = y / H
        col = [base_top[i] + (base_bot[i] - base_top[i]) * t for i in range(3)]
        n = noise.fbm2(x / 170.0, y / 55.0, 3)
        k = 0.9 + 0.14 * n
        d = edge_distance(x, y)
        e = max(0.0, 1.0 - d / 30.0)
        e = e * e * (0.75 + 0.5 * noise.noise2(x / 40.0 + 5, y / 40.0))
        e = min(1.0, e)
        rgb = [int(max(0, min(255, col[i] * k * (1 - e) + burnt[i] * e))) for i in range(3)]
        return (rgb[0], rgb[1], rgb[2], 255)

    c.fill_mask(shape, FuncPaint(parchment))
    ink = (110, 72, 36, 200)
    c.stroke_rounded_rect(14, 14, W - 28, H - 28, R - 10, 2.2, ink)
    c.stroke_rounded_rect(20, 20, W - 40, H - 40, R - 14, 1.0, with_alpha(ink, 120))
    for (x, y) in ((14, 14), (W - 14, 14), (14, H - 14), (W - 14, H - 14)):
        diamond(c, x, y, 5, "#b88a4a", "#5a3a1a")
    for x in (W // 2,):
        diamond(c, x, 14, 4, "#b88a4a", "#5a3a1a")
        diamond(c, x, H - 14, 4, "#b88a4a", "#5a3a1a")
    return c


# ---------------------------------------------------------------------------
# Heads-up display (data/gfx/hud/, named by the player core file)
# ---------------------------------------------------------------------------
#
# The engine zooms each bar to its configured width and to the fraction it shows, and draws a bar's back
# at the bar's own x with the same width, so bars keep a transparent inset where the back's rim shows.


def bar(w, h, stops, inset=3, radius=None, ticks=0):
    """Glossy rounded bar with `inset` clear pixels at both ends, where the back's rim stays visible."""
    c = Canvas(w, h)
    r = (h / 2) if radius is None else radius
    c.fill_rounded_rect(inset, 0, w - 2 * inset, h, r, vgradient(0, h, stops))
    c.fill_rounded_rect(inset + 2, 1, w - 2 * inset - 4, h * 0.42, max(1, r - 2),
                        vgradient(1, 1 + h * 0.42, [(255, 255, 255, 110), (255, 255, 255, 20)]))
    c.fill_rect(inset + 2, h - 2, w - 2 * inset - 4, 1, (0, 0, 0, 60))
    for k in range(1, ticks):
        x = inset + (w - 2 * inset) * k / ticks
        c.fill_rect(int(x), 2, 1, h - 4, (0, 0, 0, 45))
    return c


def bar_back(w, h, radius=None, trough=("#120c12", "#2a1e28")):
    """Dark trough with a thin gold rim, the frame the bar fills."""
    c = Canvas(w, h)
    r = (h / 2) if radius is None else radius
    c.fill_rounded_rect(0, 0, w, h, r, GOLD_DARK)
    c.fill_rounded_rect(1, 1, w - 2, h - 2, r - 1, vgradient(0, h, [mix(GOLD, "#ffffff", 0.3), GOLD, GOLD_DARK]))
    c.fill_rounded_rect(2.5, 2.5, w - 5, h - 5, max(1, r - 2.5), vgradient(0, h, list(trough)))
    c.fill_rounded_rect(3, 3, w - 6, 3, 1.5, (0, 0, 0, 90))
    return c


def health_bar():
    return bar(300, 18, ["#ffb0a0", "#f0463a", "#b01c1c", "#6e0e10"], ticks=10)


def health_bar_back():
    return bar_back(300, 26)


def xp_bar():
    return bar(300, 10, ["#d4ffc0", "#5fd07a", "#2a9a7a", "#17606e"], ticks=10)


def xp_bar_back():
    return bar_back(300, 14)


def quest_bar():
    """Drawn on the same box as its back, so the fill keeps a clear margin on every side."""
    c = Canvas(260, 14)
    c.blit(bar(260, 8, ["#fff2c0", "#f3c65a", "#c98a2a", "#7a4e16"], inset=4), 0, 3)
    return c


def quest_bar_back():
    return bar_back(260, 14)


def shield_bar():
    """Drawn centred on the health bar's top edge at PLAYER_SHIELD_BAR_HEIGHT (10); only its lower half is
    painted, a strip along the top of the health bar, so the SHIELD text above it stays clear."""
    c = Canvas(300, 10)
    c.blit(bar(300, 5, ["#e8ffff", "#5fe0f0", "#1f8fb0"], inset=3, radius=2.5), 0, 5)
    return c


def shield_bubble():
    """Translucent round shield shown around the player while it holds a blow."""
    S = 96
    c = Canvas(S, S)
    cx = cy = S / 2
    c.fill_circle(cx, cy, 45, RadialGradient((cx, cy), 45, [(0.0, (120, 220, 255, 18)), (0.7, (120, 220, 255, 40)),
                                                             (0.92, (150, 235, 255, 130)),
                                                             (1.0, (200, 250, 255, 200))]))
    # Faint hexagon lattice on the bubble's surface.
    lattice = Mask(S, S)
    for row in range(-1, 8):
        for col in range(-1, 8):
            hx = col * 15 + (7.5 if row % 2 else 0)
            hy = row * 13
            pts = [(hx + 7 * math.cos(a), hy + 7 * math.sin(a)) for a in [k * math.pi / 3 + math.pi / 6
                                                                          for k in range(6)]]
            for a, b in zip(pts, pts[1:] + pts[:1]):
                lattice.line(a[0], a[1], b[0], b[1], 0.8, cap=False)
    disc = Mask(S, S)
    disc.fill_ellipse(cx, cy, 43, 43)
    lattice.multiply(disc)
    c.fill_mask(lattice, (190, 245, 255, 60))
    rim = Mask(S, S)
    rim.fill_polygon([ellipse_arc(cx, cy, 44, 3.5, 4.9), ellipse_arc(cx, cy, 39, 4.9, 3.5)])
    c.fill_mask(rim.blur(1), (255, 255, 255, 170))
    return c


def ellipse_arc(cx, cy, r, a0, a1, n=24):
    angles = [a0 + (a1 - a0) * i / n for i in range(n + 1)]
    return [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in angles]


HEART_X = 306      # the heart sits just right of the 300-pixel health bar


def health_symbol():
    """Heart beside the right end of the health bar. The engine draws the symbol at the bar's anchor,
    where the HP text starts, so the picture is as wide as the bar plus the heart."""
    c = Canvas(HEART_X + 24, 24)

    def heart(scale, dy=0.0):
        pts = []
        for i in range(60):
            t = i / 60 * 2 * math.pi
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((HEART_X + 12 + x * scale, 12.5 + dy + y * scale))
        return pts

    c.fill_polygon(heart(0.66), INK)
    c.fill_polygon(heart(0.56), vgradient(3, 22, ["#ff9a8a", "#e8322c", "#8e1414"]))
    c.fill_ellipse(HEART_X + 8.2, 8.2, 2.6, 1.8, (255, 255, 255, 190))
    return c


def fight_symbol():
    """Two crossed axes, turned around the player while a fight lasts."""
    S = 40
    c = Canvas(S, S)
    for flip in (1, -1):
        x0, x1 = 20 - 13 * flip, 20 + 13 * flip
        c.line(x0, 33, x1, 7, 6, INK)
        c.line(x0, 33, x1, 7, 3.4, "#a8733e")
        # The blade sits at the upper end of each handle, facing outwards.
        bx = x1 - 2 * flip
        blade = [(bx, 4), (bx + 9 * flip, 6), (bx + 11 * flip, 13), (bx + 2 * flip, 14)]
        c.fill_polygon(blade, INK)
        inner = [(bx + 1 * flip, 6), (bx + 8 * flip, 7.5), (bx + 9.5 * flip, 12), (bx + 2 * flip, 12.5)]
        c.fill_polygon(inner, vgradient(5, 13, ["#f4f7fa", "#a9b4c0", "#67717e"]))
    return c


def quest_marker():
    """A gold exclamation mark on a dark disc: drawn slightly above and left of quest objects."""
    S = 28
    c = Canvas(S, S)
    c.fill_ellipse(14, 14, 13, 13, INK)
    c.fill_ellipse(14, 14, 11, 11, "#2b2236")
    c.fill_rounded_rect(11.5, 5, 5, 12, 2.4, vgradient(5, 17, ["#fff2c0", "#f3c65a", "#c98a2a"]))
    c.fill_ellipse(14, 21, 2.7, 2.7, "#f3c65a")
    return c


INVENTORY_SLOTS = 8          # PLAYER_INVENTORY_MAX
SLOT_X, SLOT_Y, SLOT_STEP = 16, 30, 48   # item offset and raster of the player core file


def inventory_banner():
    """Strip for gold and items: a text line along the top (gold amount, item names), item places below
    it where the player core file puts the pictures, and a purse on the right."""
    W, H = 520, 80
    c = panel(W, H, radius=12)
    c.fill_rounded_rect(12, 5, SLOT_X + SLOT_STEP * INVENTORY_SLOTS - 12, 20, 5, (0, 0, 0, 70))
    for k in range(INVENTORY_SLOTS):
        x, y = SLOT_X - 3 + SLOT_STEP * k, SLOT_Y - 3
        c.fill_rounded_rect(x, y, 44, 44, 7, (255, 230, 170, 40))
        c.fill_rounded_rect(x + 1, y + 1, 42, 42, 6, vgradient(y, y + 44, [(6, 5, 10, 200), (24, 20, 30, 170)]))
        c.fill_rounded_rect(x + 3, y + 3, 38, 4, 2, (0, 0, 0, 80))
    # Purse of coins in the free space at the right end.
    px, py = 462, 44
    c.fill_ellipse(px + 2, py + 4, 26, 20, (0, 0, 0, 110))
    c.fill_ellipse(px, py + 2, 24, 18, vgradient(py - 16, py + 20, ["#a8744a", "#6a4226", "#3e2414"]))
    c.fill_ellipse(px, py - 14, 12, 5, "#3e2414")
    c.line(px - 12, py - 12, px + 12, py - 12, 2.4, GOLD)
    for (cx, cy) in ((px - 30, py + 18), (px - 22, py + 22), (px + 28, py + 20)):
        c.fill_ellipse(cx, cy, 7, 3.5, GOLD_DARK)
        c.fill_ellipse(cx, cy - 1, 6, 3, vgradient(cy - 4, cy + 2, ["#fff0b0", "#e8b44a"]))
    draw_text(c, "G", px, py + 3, 2, (255, 226, 150, 230))
    return c


def inventory_topper():
    """Ornamental rail along the banner's very top edge; it is drawn over the texts, so it stays above
    the text line (the first 10 pixels)."""
    W, H = 520, 10
    c = Canvas(W, H)
    c.fill_rounded_rect(6, 0, W - 12, 5, 2.5, GOLD_DARK)
    c.fill_rounded_rect(7, 0.5, W - 14, 3.5, 1.8, hgradient(6, W - 6, [GOLD_DARK, mix(GOLD, "#ffffff", 0.35), GOLD,
                                                                        mix(GOLD, "#ffffff", 0.35), GOLD_DARK]))
    for x in (8, W - 8):
        c.fill_circle(x, 3.5, 4.5, GOLD_DARK)
        c.fill_circle(x, 3.5, 3.3, vgradient(0, 7, [mix(GOLD, "#ffffff", 0.4), GOLD]))
    mid = W // 2
    for side in (-1, 1):
        c.fill_circle(mid + side * 14, 3, 2.6, GOLD_DARK)
        c.fill_circle(mid + side * 14, 3, 1.8, GOLD)
    c.fill_polygon([(mid, -0.5), (mid + 8, 4), (mid, 9.5), (mid - 8, 4)], GOLD_DARK)
    c.fill_polygon([(mid, 1), (mid + 6, 4), (mid, 8), (mid - 6, 4)], vgradient(1, 8, ["#ff9a9a", "#c0242a"]))
    c.fill_circle(mid - 1.5, 3.2, 1.1, (255, 255, 255, 200))
    return c


def world_banner(title, subtitle):
    """Screen text of a world: its name on a small panel, shown as the world starts."""
    c = panel(560, 104)
    big_title(c, title, 280, 44, 6, GOLD_TEXT, (255, 200, 120, 45))
    draw_text(c, subtitle, 280, 82, 2, TEXT_LIGHT, outline=(8, 8, 14, 200), outline_px=2)
    return c


def town_banner():
    return world_banner("BRACKENFORD", "a village on the moor")


def quarter_banner():
    return world_banner("INNER QUARTER", "armourer, shieldsmith, healer, herbalist")


def meadow_banner():
    return world_banner("WILD MEADOW", "catch the four spiders")


def placeholder():
    """Loud magenta checker with a question mark: impossible to mistake for real art."""
    S = 64
    c = Canvas(S, S)
    for y in range(0, S, 8):
        for x in range(0, S, 8):
            c.fill_rect(x, y, 8, 8, "#ff00ff" if (x // 8 + y // 8) % 2 == 0 else "#000000")
    # A ringed black disc keeps the question mark readable against both checker colours.
    c.fill_circle(32, 32, 26, "#ffffff")
    c.fill_circle(32, 32, 23, "#000000")
    draw_text(c, "?", 32, 32, 5, "#ffffff")
    return c


PICTURES = [
    ("gfx/screens/bootscreen.png", bootscreen),
    ("gfx/screens/pause.png", pause_screen),
    ("gfx/screens/continue.png", continue_panel),
    ("gfx/screens/loading.png", loading_icon),
    ("gfx/screens/gameover.png", gameover_screen),
    ("gfx/screens/nocontroller.png", nocontroller_screen),
    ("gfx/screens/dialog_banner.png", dialog_banner),
    ("gfx/placeholder.png", placeholder),
    ("gfx/title_screen.png", title_screen),
    ("gfx/town_banner.png", town_banner),
    ("gfx/quarter_banner.png", quarter_banner),
    ("gfx/meadow_banner.png", meadow_banner),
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
] + pictures_world.pictures() + pictures_play.pictures() + pictures_houses.pictures() + pictures_npcs.pictures() \
    + pictures_dungeon.pictures() + pictures_swamp.pictures()


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(here), "data")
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
