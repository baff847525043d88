"""The HUD pictures: bars and their backs, shield, heart, fight and quest symbols, the inventory banner.

The engine zooms each bar to its configured width and to the fraction it shows, and draws a bar's back
at the bar's own x with the same width, so bars keep a transparent inset where the back's rim shows.
The engine writes a bar's number text (HP, LEVEL, QUEST) at the bar's own anchor, so each bar picture
keeps a clear band of LABEL_BAND rows at its top for that text and paints the bar below it; the player
core file gives the heights with the band included."""

import math

from ..raster import Canvas, Mask, RadialGradient, draw_text, hgradient, mix, vgradient
from .style import GOLD, GOLD_DARK, INK, panel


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


LABEL_BAND = 22     # clear rows above a bar: the 14-pixel GUI font's line, written at the bar's anchor


def below_band(picture):
    """The picture under a clear band for its label line."""
    c = Canvas(picture.w, LABEL_BAND + picture.h)
    c.blit(picture, 0, LABEL_BAND)
    return c


def health_bar():
    return below_band(bar(300, 18, ["#ffb0a0", "#f0463a", "#b01c1c", "#6e0e10"], ticks=10))


def health_bar_back():
    """Drawn PLAYER_HEALTH_BAR_BACK_OFFSET_Y (4) higher than the bar, so its rim frames the bar."""
    return below_band(bar_back(300, 26))


def xp_bar():
    return below_band(bar(300, 10, ["#d4ffc0", "#5fd07a", "#2a9a7a", "#17606e"], ticks=10))


def xp_bar_back():
    return below_band(bar_back(300, 14))


def quest_bar():
    """Drawn on the same box as its back, so the fill keeps a clear margin on every side."""
    c = Canvas(260, 14)
    c.blit(bar(260, 8, ["#fff2c0", "#f3c65a", "#c98a2a", "#7a4e16"], inset=4), 0, 3)
    return below_band(c)


def quest_bar_back():
    return below_band(bar_back(260, 14))


def shield_bar():
    """Drawn PLAYER_SHIELD_BAR_HEIGHT / 2 (6) above the health bar's anchor, where the engine also writes
    the HP text, and the SHIELD text 2 x 12 above it: a thin strip in the picture's top rows lies between
    the two texts, and the rest stays clear."""
    c = Canvas(300, 12)
    c.blit(bar(300, 5, ["#e8ffff", "#5fe0f0", "#1f8fb0"], inset=3, radius=2.5), 0, 0)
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
    c = Canvas(HEART_X + 24, LABEL_BAND + 24)

    def heart(scale, dy=0.0):
        pts = []
        for i in range(60):
            t = i / 60 * 2 * math.pi
            x = 16 * math.sin(t) ** 3
            y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
            pts.append((HEART_X + 12 + x * scale, LABEL_BAND + 10.5 + dy + y * scale))
        return pts

    c.fill_polygon(heart(0.66), INK)
    c.fill_polygon(heart(0.56), vgradient(LABEL_BAND + 1, LABEL_BAND + 20, ["#ff9a8a", "#e8322c", "#8e1414"]))
    c.fill_ellipse(HEART_X + 8.2, LABEL_BAND + 6.2, 2.6, 1.8, (255, 255, 255, 190))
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
# The player core file's inventory grid: PLAYER_INVENTORY_ITEM_X_OFFSET, _ITEM_Y_OFFSET and _TEXT_OFFSET_Y,
# one step (RASTER_X and TEXT_OFFSET_X alike, so each name stands over its own picture) wide enough for
# the longest item name in the 14-pixel GUI font ("Healing potion", about 106 pixels), and
# PLAYER_INVENTORY_MAX_OBJECTS_PER_LINE 3: the engine puts one more than that on a line, so two lines of four.
SLOT_X, SLOT_Y, TEXT_Y = 16, 28, 6    # the name strip starts a pixel above the text (TEXT_OFFSET_Y 7)
SLOT_STEP_X, SLOT_STEP_Y, SLOTS_PER_LINE = 120, 64, 4
BANNER_W, BANNER_H = 600, 138
PURSE_X, PURSE_Y = 548, 86    # the gold amount stands above it (PLAYER_GOLD_TEXT_OFFSET_X/Y 520, 18)


def inventory_banner():
    """Strip for gold and items: two lines of four places, each a line for the item's name over a place
    for its picture, where the player core file puts them, and a purse on the right under the gold."""
    c = panel(BANNER_W, BANNER_H, radius=12)
    for k in range(INVENTORY_SLOTS):
        x = SLOT_X + SLOT_STEP_X * (k % SLOTS_PER_LINE)
        y = SLOT_STEP_Y * (k // SLOTS_PER_LINE)
        c.fill_rounded_rect(x - 4, y + TEXT_Y, SLOT_STEP_X - 8, 19, 5, (0, 0, 0, 70))
        px, py = x - 3, y + SLOT_Y - 3
        c.fill_rounded_rect(px, py, 44, 44, 7, (255, 230, 170, 40))
        c.fill_rounded_rect(px + 1, py + 1, 42, 42, 6, vgradient(py, py + 44, [(6, 5, 10, 200), (24, 20, 30, 170)]))
        c.fill_rounded_rect(px + 3, py + 3, 38, 4, 2, (0, 0, 0, 80))
    # Purse of coins in the free space at the right end.
    px, py = PURSE_X, PURSE_Y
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
    W, H = BANNER_W, 10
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
