"""Picture recipes for the people of Brackenford and its hint signs: villagers seen from above (hair,
shoulders in their working clothes, arms), a wooden sign board with a question mark, and the dark
background of the text window they speak in.

Same view and light as world.py (straight from above, lit from the top left, a dark rim behind
every shape; the engine adds the cast shadows). `python3 -m tools.pictures data npc` writes only these.
"""

import functools

from .play import GOLD, INK, WOOD, WOOD_DARK, WOOD_LIGHT
from .world import outlined
from ..raster import Canvas, RadialGradient, draw_text, mix, shade, vgradient, with_alpha

S = 48          # villagers and signs stand inside one 64-pixel cell, 8 pixels in from its corner
SKIN = "#e8b890"

# Each villager: clothes (light, mid, dark), hair colour, and whether she wears a headscarf.
VILLAGERS = {
    "martha": (("#f0a0a8", "#c85a68", "#6e2430"), "#8a4a20", True),     # the baker, in her red apron
    "bram": (("#a8c890", "#5e8a48", "#2a4a20"), "#d8d8d0", False),      # the old shepherd, grey-haired
    "wenna": (("#b0b8f0", "#5a68c0", "#262e6a"), "#2a1a10", False),     # the gatekeeper's daughter
    "nessa": (("#a8d8d0", "#3e8a84", "#17403e"), "#b85a28", False),     # Fenwick's fisherwoman, in oilskin
    "alder": (("#d8c8a8", "#9a8262", "#4a3a26"), "#5a3a1c", False),     # the moor's shepherd, in undyed wool
    "tamsin": (("#c8b070", "#8a6a2a", "#40300e"), "#3a2a1a", True),     # the peat cutter of the fen road
}
# What a villager carries, drawn before the body so the hand holds it: a fishing rod over the shoulder
# (its line hangs from the tip) or a shepherd's crook planted beside the left hand.
CARRIED = {"nessa": "rod", "alder": "crook", "tamsin": "crook"}


@functools.lru_cache(maxsize=None)
def villager(name):
    """A villager from above: shoulders and arms in the clothes' colour, the head with its hair."""
    (light, mid, dark), hair, scarf = VILLAGERS[name]
    c = Canvas(S, S)
    cx, cy = 24, 25
    carried = CARRIED.get(name)
    if carried == "rod":
        c.line(cx + 17, cy + 12, 45, 2, 3.2, INK)
        c.line(cx + 17, cy + 12, 45, 2, 1.6, vgradient(2, cy + 12, [WOOD_LIGHT, WOOD]))
        c.polyline([(45, 2), (46.5, 9), (45, 15), (46, 20)], 0.8, (230, 230, 220, 170))
    elif carried == "crook":
        c.line(cx - 17, 46, cx - 17, 9, 3.6, INK)
        c.polyline([(cx - 17, 9), (cx - 16, 4), (cx - 12, 2), (cx - 8, 4), (cx - 8, 8)], 3.6, INK)
        c.line(cx - 17, 46, cx - 17, 9, 2, vgradient(4, 46, [WOOD_LIGHT, WOOD, WOOD_DARK]))
        c.polyline([(cx - 17, 9), (cx - 16, 4), (cx - 12, 2), (cx - 8, 4), (cx - 8, 8)], 2, WOOD_LIGHT)
    # Shoulders and body: a wide ellipse, lit from the top left.
    c.fill_ellipse(cx, cy + 2, 19, 13, INK)
    c.fill_ellipse(cx, cy + 2, 17.5, 11.5, RadialGradient((cx - 6, cy - 4), 26, [light, mid, dark]))
    # Arms at the sides, hands showing.
    for side in (-1, 1):
        ax = cx + side * 17
        c.fill_ellipse(ax, cy + 6, 5, 7.5, INK)
        c.fill_ellipse(ax, cy + 6, 3.8, 6.3, vgradient(cy, cy + 12, [mid, dark]))
        c.fill_circle(ax, cy + 12, 3.2, shade(SKIN, 0.8))
        c.fill_circle(ax - 0.6, cy + 11.4, 2.4, SKIN)
    # The head, seen from above: mostly hair, a scarf for the baker.
    c.fill_circle(cx, cy - 1, 10.5, INK)
    top = "#f4efe0" if scarf else hair
    c.fill_circle(cx, cy - 1, 9.5, RadialGradient((cx - 3, cy - 5), 14, [mix(top, "#ffffff", 0.35), top,
                                                                          shade(top, 0.55)]))
    if scarf:
        c.line(cx - 8, cy + 2, cx + 8, cy + 2, 2.2, shade(mid, 0.9))   # the scarf's knot band
        c.fill_circle(cx, cy + 8.5, 2.6, "#f4efe0")
    else:
        for k in range(-2, 3):
            c.line(cx + k * 3, cy - 9 + abs(k), cx + k * 3.6, cy + 6 - abs(k), 0.8,
                   with_alpha(mix(hair, "#000000", 0.35), 140), cap=False)
    c.fill_ellipse(cx - 3.5, cy - 5, 3, 1.8, (255, 255, 255, 90))
    return outlined(c, (30, 20, 14, 200))


def sign():
    """A hint sign from above: a wooden board on its post, a bright question mark painted on it."""
    c = Canvas(S, S)
    c.fill_rect(21, 30, 6, 16, INK)
    c.fill_rect(22, 30, 4, 15, vgradient(30, 45, [WOOD, WOOD_DARK]))
    c.fill_rounded_rect(4, 6, 40, 28, 4, INK)
    c.fill_rounded_rect(6, 8, 36, 24, 3, vgradient(8, 32, [WOOD_LIGHT, WOOD, shade(WOOD, 0.8)]))
    for y in (15, 23):
        c.line(7, y, 41, y, 1, (70, 40, 16, 120), cap=False)
    draw_text(c, "?", 24, 20, 3, "#fff2b0", outline=(60, 30, 10, 230), outline_px=1)
    return outlined(c, (30, 18, 8, 200))


def text_banner():
    """The NPC text window's background (DIALOG_BANNER): the bottom sixth of the 1280 x 720 screen in a
    dark, slightly see-through blue under a gold rim, so the window's yellow lines read well on it."""
    W, H = 1280, 120
    c = Canvas(W, H)
    c.fill_rounded_rect(0, 0, W, H + 12, 10, (12, 10, 8, 235))
    c.fill_rounded_rect(2, 2, W - 4, H + 8, 9, vgradient(2, H, [(26, 40, 70, 228), (14, 22, 42, 235)]))
    c.fill_rounded_rect(6, 5, W - 12, 2, 1, with_alpha(GOLD, 200))
    c.fill_rounded_rect(6, 7, W - 12, 1, 0, (60, 36, 8, 160))
    return c


def pictures():
    """(path below data/, recipe) pairs for the PICTURES table."""
    out = [(f"gfx/npc_{name}.png", functools.partial(villager, name)) for name in VILLAGERS]
    out.append(("gfx/npc_sign.png", sign))
    out.append(("gfx/npc_text_banner.png", text_banner))
    return out
