"""The options screen of options.worldmap over the moor of the title: what each control does, with the keyboard
and controller columns left free for the engine, which writes the keys and buttons in effect there (the
defaults, or the player's controls file), then the settings, whose values the engine writes too. The grid
below is the one data/gfx/options_screen.def gives the engine (tools/checks/test_data.py compares them)."""

from . import title
from .style import GOLD, GOLD_TEXT, TEXT_LIGHT, big_title, divider, hint, panel
from .words import in_both_languages, options_word
from ..raster import draw_text, hgradient

# The panel on the screen, and its columns: what it does, the keys, the buttons.
PANEL_W, PANEL_H = 1040, 528
PANEL_X, PANEL_Y = (1280 - PANEL_W) // 2, 100
COLUMNS = (40, 400, 720)
# Where a setting's hint stands: right of its value, which the engine writes in the keys column.
HINT_X = 560
# The rows: the first row's top inside the panel, and the step from one to the next.
FIRST_ROW, ROW_H = 112, 24
GOLD_LIGHT = "#f6cf78"


def grid_rows():
    """What the engine shows on each row of the grid, in order: the controls rows, a row for the divider and
    one for the settings' heading left free, then the settings rows."""
    controls = [items for _, items in options_word("rows", "en")]
    settings = [items for _, items in options_word("setting_rows", "en")]
    return controls + ["", ""] + settings


def controls_rows():
    """The value of object_controls_rows in options_screen.def."""
    return "; ".join(grid_rows())


def row_top(r):
    return FIRST_ROW + r * ROW_H


def options_screen(lang):
    c = title.moor_scene().copy()
    p = panel(PANEL_W, PANEL_H)
    big_title(p, options_word("title", lang), PANEL_W // 2, 38, 5, GOLD_TEXT, (255, 200, 120, 50))
    divider(p, PANEL_W // 2, 68, 300, GOLD)
    outline = dict(outline=(8, 8, 14, 200), outline_px=2, anchor="left")
    heading = row_top(-1) - 2
    draw_text(p, options_word("keyboard", lang), COLUMNS[1], heading, 2, GOLD_LIGHT, **outline)
    draw_text(p, options_word("controller", lang), COLUMNS[2], heading, 2, GOLD_LIGHT, **outline)
    rows = options_word("rows", lang)
    for r, (what, _) in enumerate(rows):
        draw_text(p, what, COLUMNS[0], row_top(r), 2, TEXT_LIGHT, **outline)
    r = len(rows)
    divider(p, PANEL_W // 2, row_top(r) + 8, 300, GOLD)
    draw_text(p, options_word("settings", lang), COLUMNS[0], row_top(r + 1) + 4, 2, GOLD_LIGHT, **outline)
    hints = options_word("setting_hints", lang)
    for k, (what, _) in enumerate(options_word("setting_rows", lang)):
        draw_text(p, what, COLUMNS[0], row_top(r + 2 + k), 2, TEXT_LIGHT, **outline)
        if k < len(hints):
            draw_text(p, hints[k], HINT_X, row_top(r + 2 + k), 2, TEXT_LIGHT, **outline)
    r += 2 + len(options_word("setting_rows", lang))
    draw_text(p, options_word("controls_hint", lang), COLUMNS[0], row_top(r), 2, TEXT_LIGHT, **outline)
    c.blit(p, PANEL_X, PANEL_Y)
    band_y = 628
    c.fill_rect(0, band_y, c.w, 56, hgradient(0, c.w, [(0.0, (10, 8, 16, 0)), (0.3, (10, 8, 16, 150)),
                                                       (0.7, (10, 8, 16, 150)), (1.0, (10, 8, 16, 0))]))
    # Right of the inventory strip, which the HUD draws at the bottom left.
    hint(c, options_word("keys", lang), 910, band_y + 28)
    return c


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    return in_both_languages("gfx/options_screen.png", options_screen)
