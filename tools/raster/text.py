"""The bitmap font (5x7 capitals and digits, lowercase with descenders, proportional widths) and its lettering."""

from .mask import Mask


# Rows top to bottom separated by '|'; row 0 is the cap line, rows 7-8 are descenders.
_GLYPHS = {
    "A": ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    "B": "####.|#...#|#...#|####.|#...#|#...#|####.",
    "C": ".###.|#...#|#....|#....|#....|#...#|.###.",
    "D": "####.|#...#|#...#|#...#|#...#|#...#|####.",
    "E": "#####|#....|#....|####.|#....|#....|#####",
    "F": "#####|#....|#....|####.|#....|#....|#....",
    "G": ".###.|#...#|#....|#.###|#...#|#...#|.####",
    "H": "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    "I": "###|.#.|.#.|.#.|.#.|.#.|###",
    "J": "..###|...#.|...#.|...#.|...#.|#..#.|.##..",
    "K": "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    "L": "#....|#....|#....|#....|#....|#....|#####",
    "M": "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    "N": "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",
    "O": ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    "P": "####.|#...#|#...#|####.|#....|#....|#....",
    "Q": ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    "R": "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    "S": ".####|#....|#....|.###.|....#|....#|####.",
    "T": "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    "U": "#...#|#...#|#...#|#...#|#...#|#...#|.###.",
    "V": "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",
    "W": "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",
    "X": "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    "Y": "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..",
    "Z": "#####|....#|...#.|..#..|.#...|#....|#####",
    "a": ".....|.....|.###.|....#|.####|#...#|.####",
    "b": "#....|#....|####.|#...#|#...#|#...#|####.",
    "c": "....|....|.###|#...|#...|#...|.###",
    "d": "....#|....#|.####|#...#|#...#|#...#|.####",
    "e": ".....|.....|.###.|#...#|#####|#....|.###.",
    "f": "..##|.#..|####|.#..|.#..|.#..|.#..",
    "g": ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###.",
    "h": "#....|#....|####.|#...#|#...#|#...#|#...#",
    "i": ".#.|...|##.|.#.|.#.|.#.|###",
    "j": "...#|....|..##|...#|...#|...#|...#|#..#|.##.",
    "k": "#...|#...|#..#|#.#.|##..|#.#.|#..#",
    "l": "##.|.#.|.#.|.#.|.#.|.#.|###",
    "m": ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#...#",
    "n": ".....|.....|####.|#...#|#...#|#...#|#...#",
    "o": ".....|.....|.###.|#...#|#...#|#...#|.###.",
    "p": ".....|.....|####.|#...#|#...#|#...#|####.|#....|#....",
    "q": ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#",
    "r": "....|....|#.##|##..|#...|#...|#...",
    "s": ".....|.....|.####|#....|.###.|....#|####.",
    "t": ".#..|.#..|####|.#..|.#..|.#..|..##",
    "u": ".....|.....|#...#|#...#|#...#|#..##|.##.#",
    "v": ".....|.....|#...#|#...#|#...#|.#.#.|..#..",
    "w": ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",
    "x": ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",
    "y": ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###.",
    "z": ".....|.....|#####|...#.|..#..|.#...|#####",
    "0": ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",
    "1": "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    "2": ".###.|#...#|....#|...#.|..#..|.#...|#####",
    "3": "####.|....#|....#|.###.|....#|....#|####.",
    "4": "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",
    "5": "#####|#....|####.|....#|....#|#...#|.###.",
    "6": "..##.|.#...|#....|####.|#...#|#...#|.###.",
    "7": "#####|....#|...#.|..#..|.#...|.#...|.#...",
    "8": ".###.|#...#|#...#|.###.|#...#|#...#|.###.",
    "9": ".###.|#...#|#...#|.####|....#|...#.|.##..",
    ":": ".|.|#|.|.|#|.",
    ".": ".|.|.|.|.|.|#",
    ",": "..|..|..|..|..|..|.#|#.",
    "!": "#|#|#|#|#|.|#",
    "?": ".###.|#...#|....#|...#.|..#..|.....|..#..",
    "-": "....|....|....|####|....|....|....",
    "'": "#|#|.|.|.|.|.",
    "/": "....#|...#.|...#.|..#..|.#...|.#...|#....",
    "(": ".#|#.|#.|#.|#.|#.|.#",
    ")": "#.|.#|.#|.#|.#|.#|#.",
    " ": "...",
    # German letters: the dots of a capital take its top row, so it keeps the cap height.
    "Ä": "#...#|.###.|#...#|#...#|#####|#...#|#...#",
    "Ö": "#...#|.###.|#...#|#...#|#...#|#...#|.###.",
    "Ü": "#...#|.....|#...#|#...#|#...#|#...#|.###.",
    "ä": ".#.#.|.....|.###.|....#|.####|#...#|.####",
    "ö": ".#.#.|.....|.###.|#...#|#...#|#...#|.###.",
    "ü": ".#.#.|.....|#...#|#...#|#...#|#..##|.##.#",
    "ß": ".##..|#..#.|#..#.|#.##.|#...#|#...#|#.##.",
    "+": ".....|..#..|..#..|#####|..#..|..#..|.....",
    "_": "....|....|....|....|....|....|....|....|####",
    "~": ".....|.....|.##.#|#.##.|.....|.....|.....",
}
GLYPH_ROWS = 9      # full cell height including descenders
CAP_ROWS = 7        # height of capitals, used for vertical centring


def _parse_glyphs():
    out = {}
    for ch, pattern in _GLYPHS.items():
        rows = pattern.split("|")
        out[ch] = (len(rows[0]), [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"])
    return out


GLYPHS = _parse_glyphs()


def text_width(text, scale, spacing=1):
    """Pixel width of text set at the given integer scale."""
    cols = 0
    for i, ch in enumerate(text):
        g = GLYPHS.get(ch, GLYPHS["?"])
        cols += g[0] + (spacing if i < len(text) - 1 else 0)
    return cols * scale


def text_layout(text, scale, spacing=1):
    """Left x (in pixels) of every character."""
    xs, x = [], 0
    for ch in text:
        xs.append(x)
        x += (GLYPHS.get(ch, GLYPHS["?"])[0] + spacing) * scale
    return xs


def text_mask(text, scale, spacing=1, pad=0, only=None):
    """Mask holding the text, pad pixels of margin on every side; `only` limits which indices are drawn."""
    w = text_width(text, scale, spacing) + 2 * pad
    h = GLYPH_ROWS * scale + 2 * pad
    m = Mask(w, h)
    for i, (ch, x0) in enumerate(zip(text, text_layout(text, scale, spacing))):
        if only is not None and i not in only:
            continue
        for (gx, gy) in GLYPHS.get(ch, GLYPHS["?"])[1]:
            m.fill_rect(pad + x0 + gx * scale, pad + gy * scale, scale, scale)
    return m


def draw_text(canvas, text, x, y, scale, fill, *, anchor="center", spacing=1, outline=None, outline_px=0,
              shadow=None, shadow_offset=(0, 0), shadow_blur=0, glow=None, glow_px=0, bevel=None,
              char_fills=None):
    """Draws blocky pixel-font text.

    (x, y) is the centre of the capital-height box for anchor="center", its top-left for "topleft",
    and its top centre for "top". fill is a colour or paint; char_fills maps character index -> paint
    to colour single letters (such as gamepad button names). bevel=(light, dark, px) lights top edges
    and darkens bottom edges of the glyph blocks.
    """
    pad = max(outline_px, 0) + max(shadow_blur * 3, 0) + max(abs(shadow_offset[0]), abs(shadow_offset[1])) \
        + glow_px * 2 + 2
    tw = text_width(text, scale, spacing)
    th = CAP_ROWS * scale
    if anchor == "center":
        left, top = x - tw // 2, y - th // 2
    elif anchor == "top":
        left, top = x - tw // 2, y
    else:
        left, top = x, y
    ox, oy = int(left) - pad, int(top) - pad
    base = text_mask(text, scale, spacing, pad)
    if glow is not None and glow_px > 0:
        g = base.copy().dilate(glow_px // 2).blur(glow_px)
        canvas.fill_mask(g, glow, ox, oy)
    body = base.copy().dilate(outline_px) if outline is not None and outline_px > 0 else base
    if shadow is not None:
        s = body.shifted(int(shadow_offset[0]), int(shadow_offset[1]))
        if shadow_blur:
            s.blur(shadow_blur)
        canvas.fill_mask(s, shadow, ox, oy)
    if outline is not None and outline_px > 0:
        canvas.fill_mask(body, outline, ox, oy)
    if char_fills:
        plain = set(range(len(text))) - set(char_fills)
        canvas.fill_mask(text_mask(text, scale, spacing, pad, plain), fill, ox, oy)
        for i, p in char_fills.items():
            canvas.fill_mask(text_mask(text, scale, spacing, pad, {i}), p, ox, oy)
    else:
        canvas.fill_mask(base, fill, ox, oy)
    if bevel is not None:
        light, dark, px = bevel
        top_edge = base.copy().subtract(base.shifted(0, px))
        bottom_edge = base.copy().subtract(base.shifted(0, -px))
        canvas.fill_mask(bottom_edge, dark, ox, oy)
        canvas.fill_mask(top_edge, light, ox, oy)
    return left, top, tw, th
