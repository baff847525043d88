"""Checks for the raster helpers behind the asset generators: PNG round trip, filters, coverage, font."""

import math
import random
import struct
import unittest
import zlib

from .. import raster
from . import png, text


def decode_png(data):
    """Minimal RGBA8 decoder (all five filter types) used to verify what the writer produced."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        ln, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        assert struct.unpack(">I", data[pos + 8 + ln:pos + 12 + ln])[0] == zlib.crc32(kind + body) & 0xffffffff
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert (depth, ctype) == (8, 6)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + ln
    raw, stride, prev, out = zlib.decompress(idat), w * 4, bytearray(w * 4), bytearray()
    for y in range(h):
        f, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a, b, c = (row[i - 4] if i >= 4 else 0), prev[i], (prev[i - 4] if i >= 4 else 0)
            pred = [0, a, b, (a + b) // 2, 0][f]
            if f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
            row[i] = (row[i] + pred) & 255
        out += row
        prev = row
    return w, h, bytes(out)


class PngTest(unittest.TestCase):
    def test_round_trip_keeps_every_byte(self):
        rnd = random.Random(3)
        c = raster.Canvas(37, 23, (10, 20, 30, 255))
        c.fill_circle(18, 11, 9, (250, 10, 10, 128))
        for _ in range(50):
            c.set(rnd.randrange(37), rnd.randrange(23), (rnd.randrange(256), 0, rnd.randrange(256), rnd.randrange(256)))
        w, h, pixels = decode_png(raster.encode_png(c.w, c.h, bytes(c.data)))
        self.assertEqual((w, h), (37, 23))
        self.assertEqual(pixels, bytes(c.data))

    def test_bytewise_subtraction_wraps_per_byte(self):
        rnd = random.Random(5)
        a = bytes(rnd.randrange(256) for _ in range(301))
        b = bytes(rnd.randrange(256) for _ in range(301))
        self.assertEqual(png._swar_sub(a, b, 301), bytes((x - y) & 255 for x, y in zip(a, b)))

    def test_encoding_is_reproducible(self):
        c = raster.Canvas(16, 16)
        c.fill_rect(2, 2, 10, 10, raster.vgradient(2, 12, ["#ff0000", "#0000ff"]))
        self.assertEqual(raster.encode_png(16, 16, bytes(c.data)), raster.encode_png(16, 16, bytes(c.data)))


class ReaderAndTileTest(unittest.TestCase):
    def test_decoder_reads_what_the_writer_wrote(self):
        c = raster.Canvas(19, 11, (5, 6, 7, 255))
        c.fill_circle(9, 5, 4, (200, 40, 90, 140))
        self.assertEqual(raster.decode_png(raster.encode_png(c.w, c.h, bytes(c.data))), (19, 11, bytes(c.data)))

    def test_tiled_noise_repeats_with_its_period(self):
        n = raster.ValueNoise(4)
        for (x, y) in ((0.3, 0.7), (2.25, 3.5), (3.9, 0.1)):
            v = n.tile2(x, y, 4, 3)
            self.assertAlmostEqual(v, n.tile2(x + 4, y, 4, 3), places=9)
            self.assertAlmostEqual(v, n.tile2(x, y + 8, 4, 3), places=9)

    def test_opaque_blit_equals_per_pixel_compositing(self):
        src = raster.Canvas(6, 3, (10, 200, 30, 255))
        src.set(2, 1, (99, 98, 97, 120))
        a = raster.Canvas(8, 5, (1, 2, 3, 255))
        a.blit(src, -1, 1)
        b = raster.Canvas(8, 5, (1, 2, 3, 255))
        for y in range(3):
            for x in range(6):
                b.blend(x - 1, y + 1, src.get(x, y))
        self.assertEqual(bytes(a.data), bytes(b.data))

    def test_downscale_keeps_colour_of_partly_covered_blocks(self):
        c = raster.Canvas(4, 2)
        c.fill_rect(0, 0, 1, 2, (200, 100, 50, 255))
        d = c.downscaled(2)
        self.assertEqual((d.w, d.h), (2, 1))
        self.assertEqual(d.get(0, 0), (200, 100, 50, 127))
        self.assertEqual(d.get(1, 0)[3], 0)


class CoverageTest(unittest.TestCase):
    def area(self, m):
        return sum(m.data) / 255.0

    def test_circle_area_matches_geometry(self):
        m = raster.Mask(60, 60)
        m.fill_ellipse(30.3, 29.7, 20, 20)
        self.assertAlmostEqual(self.area(m), math.pi * 400, delta=math.pi * 400 * 0.003)

    def test_triangle_area_and_hole_with_winding(self):
        m = raster.Mask(50, 50)
        m.fill_polygon([(5, 5), (45, 5), (5, 45)])
        self.assertAlmostEqual(self.area(m), 800, delta=8)
        ring = raster.Mask(50, 50)
        ring.fill_polygon([[(0, 0), (40, 0), (40, 40), (0, 40)], [(10, 10), (10, 30), (30, 30), (30, 10)]])
        self.assertAlmostEqual(self.area(ring), 1600 - 400, delta=4)
        self.assertEqual(ring.get(20, 20), 0)

    def test_opaque_paint_over_anything_is_exact(self):
        c = raster.Canvas(4, 1, (9, 9, 9, 77))
        c.fill_rect(0, 0, 4, 1, "#123456")
        self.assertEqual(c.get(3, 0), (0x12, 0x34, 0x56, 255))

    def test_half_alpha_over_transparent_keeps_colour(self):
        c = raster.Canvas(1, 1)
        c.fill_rect(0, 0, 1, 1, (200, 100, 50, 128))
        self.assertEqual(c.get(0, 0), (200, 100, 50, 128))


class FontTest(unittest.TestCase):
    def test_glyph_rows_are_rectangular_and_fit_the_cell(self):
        for ch, pattern in text._GLYPHS.items():
            rows = pattern.split("|")
            self.assertLessEqual(len(rows), raster.GLYPH_ROWS, ch)
            self.assertEqual(len({len(r) for r in rows}), 1, ch)

    def test_required_characters_exist(self):
        for ch in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:.?!- ":
            self.assertIn(ch, raster.GLYPHS)

    def test_text_width_matches_mask(self):
        m = raster.text_mask("Hi: 42", 3)
        self.assertEqual(m.w, raster.text_width("Hi: 42", 3))
        box = m.bbox()
        self.assertEqual((box[0], box[2]), (0, m.w))


if __name__ == "__main__":
    unittest.main()
