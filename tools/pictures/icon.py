"""The game's icon: a gold-rimmed green shield with the hero's throwing axe across it, before the
dusky moor of the title, on a rounded square. Drawn as shapes at each size of the desktop's icon
theme, so every size is sharp; the smallest leave out the moon and the hills."""

from ..raster import Canvas, Mask, RadialGradient, rounded_rect_points, vgradient
from .style import GOLD, GOLD_DARK, INK

SIZES = (16, 32, 48, 64, 128, 256)


def shield_points(s, inset=0.0):
    """Heater shield in the 256 grid scaled by s, shrunk by inset on every side."""
    top, left, right, shoulder, point = 58 + inset, 70 + inset, 186 - inset, 142, 222 - inset * 1.6
    pts = [(left, top), (128, top - 8 + inset * 0.4), (right, top), (right, shoulder)]
    # The lower edges curve in to the point.
    for i in range(1, 9):
        t = i / 9
        x = right + (128 - right) * t
        y = shoulder + (point - shoulder) * (t ** 0.8)
        pts.append((x, y))
    pts.append((128, point))
    for i in range(8, 0, -1):
        t = i / 9
        x = left + (128 - left) * t
        y = shoulder + (point - shoulder) * (t ** 0.8)
        pts.append((x, y))
    pts.append((left, shoulder))
    return [(x * s, y * s) for x, y in pts]


def icon(size):
    s = size / 256
    c = Canvas(size, size)
    edge = max(1.0, 6 * s)
    # The moor at dusk: night blue above, the last amber light low down, the moon and the hills,
    # cut to the rounded square.
    c.fill_rect(0, 0, size, size, vgradient(0, size, ["#1d2147", "#3b3566", "#8a5a5e", "#d89a5a"]))
    if size >= 48:
        c.fill_circle(50 * s, 50 * s, 17 * s, RadialGradient((50 * s, 50 * s), 17 * s, ["#fff6d8", "#f1d99a"]))
        c.fill_polygon([(0, 196 * s), (60 * s, 176 * s), (120 * s, 190 * s), (190 * s, 168 * s), (size, 184 * s),
                        (size, size), (0, size)], "#1b2620")
    square = Mask(size, size)
    square.fill_polygon(rounded_rect_points(edge, edge, size - 2 * edge, size - 2 * edge, 46 * s), 5)
    c.multiply_alpha(square)
    c.stroke_rounded_rect(edge, edge, size - 2 * edge, size - 2 * edge, 46 * s, max(1.0, 5 * s), INK)
    # The shield: a dark rim, the gold, and the green field.
    c.fill_polygon(shield_points(s, -6), INK)
    c.fill_polygon(shield_points(s), vgradient(50 * s, 222 * s, ["#f6dc96", GOLD, GOLD_DARK]))
    c.fill_polygon(shield_points(s, 13), vgradient(60 * s, 210 * s, ["#3f8a4a", "#24552d", "#153419"]))
    # The axe across it: the haft from lower left to upper right, the blade at its top.
    haft = max(2.0, 13 * s)
    c.line(88 * s, 196 * s, 168 * s, 84 * s, haft + max(1.0, 5 * s), INK)
    c.line(88 * s, 196 * s, 168 * s, 84 * s, haft, vgradient(84 * s, 196 * s, ["#b77a45", "#6d4322"]))
    blade = [(150 * s, 60 * s), (200 * s, 66 * s), (206 * s, 104 * s), (186 * s, 124 * s), (166 * s, 96 * s)]
    c.fill_polygon([(x + (x - 178 * s) * 0.12, y + (y - 92 * s) * 0.12) for x, y in blade], INK)
    c.fill_polygon(blade, vgradient(60 * s, 124 * s, ["#ffffff", "#c9d3de", "#7d8a99"]))
    return c


def pictures():
    """(path below the data folder, maker) for every size of the icon."""
    return [(f"icons/velmoor-{n}.png", (lambda n=n: icon(n))) for n in SIZES]
