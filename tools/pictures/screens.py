"""The overlay screens (pause, continue, game over, no controller, loading), the worlds'
name banners of the town and meadow, and the placeholder picture."""

import math

from ..raster import (Canvas, Mask, RadialGradient, draw_text, mix, rounded_rect_points, text_width, vgradient,
                      with_alpha)
from .style import BUTTON_COLORS, GOLD, GOLD_TEXT, INK, TEXT_LIGHT, big_title, diamond, divider, hint, panel
from .words import word


def pause_panel(lang):
    c = panel(560, 160)
    big_title(c, word("pause", lang), 280, 64, 7, GOLD_TEXT, (255, 200, 120, 50))
    divider(c, 280, 104, 150, GOLD)
    hint(c, word("pause_keys", lang), 280, 127)
    return c


def continue_panel(lang):
    c = panel(480, 160)
    big_title(c, word("continue", lang), 240, 64, 7, GOLD_TEXT, (255, 200, 120, 50))
    divider(c, 240, 104, 150, GOLD)
    hint(c, word("continue_keys", lang), 240, 127)
    return c


def gameover_panel(lang):
    c = panel(720, 240, border="#c0524a", border_dark="#4a1614", top=(46, 18, 24, 205), bottom=(14, 6, 10, 205))
    big_title(c, word("game_over", lang), 360, 104, 10, ["#ffd2b8", "#f0614a", "#a31d22", "#5e0c12"], (255, 60, 40, 70))
    divider(c, 360, 176, 210, "#c0524a")
    hint(c, word("game_over_keys", lang), 360, 204)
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


def pause_screen(lang):
    return full_screen(pause_panel(lang), (8, 8, 16))


def gameover_screen(lang):
    return full_screen(gameover_panel(lang), (40, 4, 8))


def nocontroller_screen(lang):
    return full_screen(nocontroller_panel(lang), (8, 8, 16))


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


def nocontroller_panel(lang):
    c = panel(760, 240)
    big_title(c, word("controller_lost", lang), 380, 50, 6, GOLD_TEXT, (255, 200, 120, 45))
    gamepad(c, 380, 128, 150)
    # Red "disconnected" badge on the pad's shoulder.
    bx, by = 452, 98
    c.fill_circle(bx, by, 15, INK)
    c.fill_circle(bx, by, 12, vgradient(by - 12, by + 12, ["#ff8a7a", "#c8302a"]))
    c.line(bx - 5, by - 5, bx + 5, by + 5, 3.2, "#fff2ea")
    c.line(bx - 5, by + 5, bx + 5, by - 5, 3.2, "#fff2ea")
    hint(c, word("controller_keys", lang), 380, 204)
    return c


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


BANNER_W, BANNER_H = 440, 96    # the panel of a world's name, clear of the heart at the health bar's end
BANNER_Y = 40                   # its top: between the HUD's bars (left) and quest bar (right), above the player


def world_banner(name, lang):
    """A world's name as the world starts (words: WORDS[name]): a whole transparent screen with the panel
    centred at its top. The world places it as a full-screen object (drawn at 0, 0 whatever the scroll)
    that is also a screen text (it fades, then is gone), so it never scrolls with the map."""
    title, subtitle = word(name, lang)
    p = panel(BANNER_W, BANNER_H)
    # Long German names take the smaller lettering, so every banner keeps one size.
    scale = next((k for k in (6, 5) if text_width(title, k) <= BANNER_W - 48), 4)
    big_title(p, title, BANNER_W // 2, 40, scale, GOLD_TEXT, (255, 200, 120, 45))
    draw_text(p, subtitle, BANNER_W // 2, 76, 2, TEXT_LIGHT, outline=(8, 8, 14, 200), outline_px=2)
    c = Canvas(SCREEN_W, SCREEN_H)
    c.blit(p, (SCREEN_W - BANNER_W) // 2, BANNER_Y)
    return c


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
