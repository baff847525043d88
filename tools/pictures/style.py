"""The look shared by the screens, banners and HUD: palette, the overlay panel and the lettering."""

from ..raster import Canvas, draw_text, hgradient, mix, shade, vgradient, with_alpha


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
        before = text[i - 1] if i > 0 else " "
        # A button is a letter standing alone: "A: resume", "A or ESC: resume".
        if ch in BUTTON_COLORS and before == " " and nxt in (":", " "):
            fills[i] = BUTTON_COLORS[ch]
    draw_text(c, text, cx, cy, scale, TEXT_LIGHT, outline=(8, 8, 14, 220), outline_px=scale,
              shadow=(0, 0, 0, 110), shadow_offset=(0, scale), char_fills=fills)


def big_title(c, text, cx, cy, scale, stops, glow):
    draw_text(c, text, cx, cy, scale, title_fill(cy, scale, stops), outline=INK, outline_px=max(3, scale // 2),
              shadow=(0, 0, 0, 150), shadow_offset=(0, scale // 2 + 2), shadow_blur=2,
              glow=glow, glow_px=scale * 2, bevel=((255, 255, 240, 170), (40, 20, 10, 110), max(1, scale // 3)))


GOLD_TEXT = ["#fff3cf", "#f3cb74", "#c7843a"]
