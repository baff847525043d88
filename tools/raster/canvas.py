"""The straight-alpha RGBA canvas the pictures are composed on."""

import re

from .paint import as_paint, rgba
from .mask import Mask, ellipse_points, polygon_bbox, rounded_rect_points, translate
from .png import decode_png, write_png


_FULL_OR_PARTIAL = re.compile(rb"\xff+|[\x01-\xfe]+")


class Canvas:
    """Straight-alpha RGBA8 image with source-over compositing."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = int(w), int(h)
        self.data = bytearray(bytes(rgba(fill))) * (self.w * self.h)

    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.data[i:i + 4])

    def set(self, x, y, color):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.data[i:i + 4] = bytes(rgba(color))

    def blend(self, x, y, color, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = rgba(color)
        self._blend_at((y * self.w + x) * 4, r, g, b, a * cover / 255.0)

    def _blend_at(self, i, r, g, b, sa):
        d = self.data
        if sa >= 0.998:
            d[i] = r
            d[i + 1] = g
            d[i + 2] = b
            d[i + 3] = 255
            return
        da = d[i + 3] / 255.0
        k = da * (1.0 - sa)
        oa = sa + k
        if oa <= 0.0:
            return
        inv = 1.0 / oa
        d[i] = int((r * sa + d[i] * k) * inv + 0.5)
        d[i + 1] = int((g * sa + d[i + 1] * k) * inv + 0.5)
        d[i + 2] = int((b * sa + d[i + 2] * k) * inv + 0.5)
        d[i + 3] = int(oa * 255 + 0.5)

    def fill_mask(self, mask, paint, x=0, y=0, opacity=1.0):
        """Composites paint through mask placed with its top-left at (x, y)."""
        paint = as_paint(paint)
        x, y = int(x), int(y)
        mx0 = max(0, -x)
        mx1 = min(mask.w, self.w - x)
        if mx1 <= mx0:
            return
        d = self.data
        mw = mask.w
        for my in range(max(0, -y), min(mask.h, self.h - y)):
            cy = my + y
            seg = mask.data[my * mw + mx0:my * mw + mx1]
            if not any(seg):
                continue
            rc = paint.row_const(cy)
            base = cy * self.w * 4
            for m in _FULL_OR_PARTIAL.finditer(seg):
                s, e = m.start() + mx0, m.end() + mx0
                full = seg[m.start()] == 255
                if full and rc is not None and rc[3] == 255 and opacity >= 1.0:
                    d[base + (s + x) * 4:base + (e + x) * 4] = bytes(rc) * (e - s)
                    continue
                for mxx in range(s, e):
                    cov = mask.data[my * mw + mxx]
                    cx = mxx + x
                    r, g, b, a = rc if rc is not None else paint.at(cx, cy)
                    if a == 0:
                        continue
                    self._blend_at(base + cx * 4, r, g, b, cov * a * opacity / 65025.0)

    def fill_rect(self, x, y, w, h, paint, opacity=1.0):
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(self.w, int(x + w)), min(self.h, int(y + h))
        if x1 <= x0 or y1 <= y0:
            return
        self.fill_mask(Mask(x1 - x0, y1 - y0, 255), paint, x0, y0, opacity)

    def fill_polygon(self, contours, paint, opacity=1.0, ss=5):
        x0, y0, x1, y1 = polygon_bbox(contours)
        x0, y0 = max(x0, 0), max(y0, 0)
        x1, y1 = min(x1, self.w), min(y1, self.h)
        if x1 <= x0 or y1 <= y0:
            return
        m = Mask(x1 - x0, y1 - y0)
        m.fill_polygon(translate(contours, -x0, -y0), ss)
        self.fill_mask(m, paint, x0, y0, opacity)

    def fill_ellipse(self, cx, cy, rx, ry, paint, opacity=1.0):
        self.fill_polygon(ellipse_points(cx, cy, rx, ry), paint, opacity)

    def fill_circle(self, cx, cy, r, paint, opacity=1.0):
        self.fill_ellipse(cx, cy, r, r, paint, opacity)

    def fill_rounded_rect(self, x, y, w, h, r, paint, opacity=1.0):
        self.fill_polygon(rounded_rect_points(x, y, w, h, r), paint, opacity)

    def stroke_rounded_rect(self, x, y, w, h, r, width, paint, opacity=1.0):
        """Ring between the rect and its inset by width, so strokes stay inside the given box."""
        outer = rounded_rect_points(x, y, w, h, r)
        inner = rounded_rect_points(x + width, y + width, w - 2 * width, h - 2 * width, max(0, r - width))
        self.fill_polygon([outer, list(reversed(inner))], paint, opacity)

    def line(self, x0, y0, x1, y1, width, paint, opacity=1.0, cap=True):
        bx0, by0 = int(min(x0, x1) - width) - 2, int(min(y0, y1) - width) - 2
        bx1, by1 = int(max(x0, x1) + width) + 3, int(max(y0, y1) + width) + 3
        m = Mask(bx1 - bx0, by1 - by0)
        m.line(x0 - bx0, y0 - by0, x1 - bx0, y1 - by0, width, cap)
        self.fill_mask(m, paint, bx0, by0, opacity)

    def polyline(self, pts, width, paint, opacity=1.0):
        x0, y0, x1, y1 = polygon_bbox(pts, pad=int(width) + 3)
        m = Mask(x1 - x0, y1 - y0)
        m.polyline(translate(pts, -x0, -y0), width)
        self.fill_mask(m, paint, x0, y0, opacity)

    def blit(self, src, x, y, opacity=1.0):
        """Composites another canvas over this one at (x, y)."""
        x, y = int(x), int(y)
        for sy in range(src.h):
            ty = sy + y
            if not 0 <= ty < self.h:
                continue
            sx0, sx1 = max(0, -x), min(src.w, self.w - x)
            if sx1 <= sx0:
                continue
            row = src.data[(sy * src.w + sx0) * 4:(sy * src.w + sx1) * 4]
            if opacity >= 1.0 and row[3::4] == b"\xff" * (sx1 - sx0):
                # Opaque rows (ground tiles) are plain copies, which keeps whole-world previews fast.
                o = (ty * self.w + sx0 + x) * 4
                self.data[o:o + len(row)] = row
                continue
            for sx in range(src.w):
                tx = sx + x
                if not 0 <= tx < self.w:
                    continue
                i = (sy * src.w + sx) * 4
                a = src.data[i + 3]
                if a:
                    self._blend_at((ty * self.w + tx) * 4, src.data[i], src.data[i + 1], src.data[i + 2],
                                   a * opacity / 255.0)

    def multiply_alpha(self, mask, x=0, y=0):
        """Scales existing alpha by mask coverage (used to cut shapes such as rounded corners)."""
        for my in range(mask.h):
            cy = my + y
            if not 0 <= cy < self.h:
                continue
            for mx in range(mask.w):
                cx = mx + x
                if 0 <= cx < self.w:
                    v = mask.data[my * mask.w + mx]
                    if v != 255:
                        i = (cy * self.w + cx) * 4 + 3
                        self.data[i] = (self.data[i] * v + 127) // 255

    def copy(self):
        c = Canvas(self.w, self.h)
        c.data[:] = self.data
        return c

    def crop(self, x, y, w, h):
        """New canvas holding the w x h area at (x, y); parts outside this canvas stay transparent."""
        c = Canvas(w, h)
        c.blit(self, -x, -y)
        return c

    def tinted(self, color):
        """Same shape in one colour: alpha kept, rgb replaced (silhouettes for shadows)."""
        r, g, b, _ = rgba(color)
        c = self.copy()
        n = self.w * self.h
        c.data[0::4] = bytes([r]) * n
        c.data[1::4] = bytes([g]) * n
        c.data[2::4] = bytes([b]) * n
        return c

    def downscaled(self, f):
        """Box-filtered reduction by the integer factor f (alpha-weighted so edges do not darken)."""
        f = int(f)
        w, h = max(1, self.w // f), max(1, self.h // f)
        out = Canvas(w, h)
        d, sw = self.data, self.w
        for oy in range(h):
            for ox in range(w):
                r = g = b = a = 0
                for yy in range(oy * f, oy * f + f):
                    i = (yy * sw + ox * f) * 4
                    for _ in range(f):
                        al = d[i + 3]
                        r += d[i] * al
                        g += d[i + 1] * al
                        b += d[i + 2] * al
                        a += al
                        i += 4
                if a:
                    j = (oy * w + ox) * 4
                    out.data[j:j + 4] = bytes((r // a, g // a, b // a, a // (f * f)))
        return out

    def alpha_mask(self):
        """Coverage mask equal to this canvas's alpha channel."""
        m = Mask(self.w, self.h)
        m.data[:] = self.data[3::4]
        return m

    def save(self, path):
        write_png(path, self.w, self.h, bytes(self.data))


def read_png(path):
    """The picture of a PNG file as a canvas."""
    with open(path, "rb") as f:
        w, h, px = decode_png(f.read())
    c = Canvas(w, h)
    c.data[:] = px
    return c
