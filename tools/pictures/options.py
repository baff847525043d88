"""The options screen of options.worldmap: the controls of the keyboard and of a controller side by side,
and the settings a player can change, over the moor of the title."""

from . import title
from .style import GOLD, GOLD_TEXT, TEXT_LIGHT, big_title, divider, hint, panel
from .words import in_both_languages, options_word
from ..raster import draw_text, hgradient

# Columns of the controls table inside the panel: what it does, the key, the button.
PANEL_W, PANEL_H = 1040, 512
COLUMNS = (40, 430, 740)
ROW_H = 26
GOLD_LIGHT = "#f6cf78"


def options_screen(lang):
    c = title.moor_scene().copy()
    p = panel(PANEL_W, PANEL_H)
    big_title(p, options_word("title", lang), PANEL_W // 2, 38, 5, GOLD_TEXT, (255, 200, 120, 50))
    divider(p, PANEL_W // 2, 68, 300, GOLD)
    outline = dict(outline=(8, 8, 14, 200), outline_px=2, anchor="left")
    y = 90
    draw_text(p, options_word("keyboard", lang), COLUMNS[1], y, 2, GOLD_LIGHT, **outline)
    draw_text(p, options_word("controller", lang), COLUMNS[2], y, 2, GOLD_LIGHT, **outline)
    for what, key, button in options_word("rows", lang):
        y += ROW_H
        draw_text(p, what, COLUMNS[0], y, 2, TEXT_LIGHT, **outline)
        draw_text(p, key, COLUMNS[1], y, 2, GOLD_LIGHT, **outline)
        draw_text(p, button, COLUMNS[2], y, 2, GOLD_LIGHT, **outline)
    y += ROW_H
    divider(p, PANEL_W // 2, y, 300, GOLD)
    y += 26
    draw_text(p, options_word("settings", lang), COLUMNS[0], y, 2, GOLD_LIGHT, **outline)
    for line in options_word("setting_lines", lang):
        y += ROW_H - 4
        draw_text(p, line, COLUMNS[0], y, 2, TEXT_LIGHT, **outline)
    # Below the HUD's bars, above its inventory strip.
    c.blit(p, (c.w - PANEL_W) // 2, 104)
    band_y = 628
    c.fill_rect(0, band_y, c.w, 56, hgradient(0, c.w, [(0.0, (10, 8, 16, 0)), (0.3, (10, 8, 16, 150)),
                                                       (0.7, (10, 8, 16, 150)), (1.0, (10, 8, 16, 0))]))
    # Right of the inventory strip, which the HUD draws at the bottom left.
    hint(c, options_word("keys", lang), 910, band_y + 28)
    return c


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    return in_both_languages("gfx/options_screen.png", options_screen)
