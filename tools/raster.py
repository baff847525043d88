"""Tiny deterministic RGBA raster library (canvas, masks, paints, noise, bitmap font, PNG writer) for the asset generators."""

import math
import random
import re
import struct
import zlib

# ---------------------------------------------------------------------------
# Colours and paints
# ---------------------------------------------------------------------------


def rgba(c):
    """Normalises '#rrggbb', '#rrggbbaa', (r, g, b) or (r, g, b, a) to an (r, g, b, a) int tuple."""
    if isinstance(c, str):
        s = c.lstrip("#")
        vals = [int(s[i:i + 2], 16) for i in range(0, len(s), 2)]
        if len(vals) == 3:
            vals.append(255)
        return tuple(vals)
    if len(c) == 3:
        return (int(c[0]), int(c[1]), int(c[2]), 255)
    return tuple(int(v) for v in c)


def mix(a, b, t):
    """Linear blend of two colours, t=0 gives a."""
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def with_alpha(c, alpha):
    c = rgba(c)
    return (c[0], c[1], c[2], int(alpha))


def shade(c, f):
    """Multiplies rgb by f (f<1 darkens, f>1 brightens), keeping alpha."""
    c = rgba(c)
    return tuple(max(0, min(255, int(round(v * f)))) for v in c[:3]) + (c[3],)


class Solid:
    def __init__(self, color):
        self.c = rgba(color)

    def row_const(self, y):
        return self.c

    def at(self, x, y):
        return self.c


def _ramp(stops, n=1024):
    """Precomputes n colours along a list of (t, colour) stops so gradients cost a lookup per pixel."""
    stops = sorted((float(t), rgba(c)) for t, c in stops)
    lut = []
    for i in range(n):
        t = i / (n - 1)
        if t <= stops[0][0]:
            lut.append(stops[0][1])
            continue
        if t >= stops[-1][0]:
            lut.append(stops[-1][1])
            continue
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                f = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
                lut.append(mix(c0, c1, f))
                break
    return lut


class LinearGradient:
    """Gradient along the segment p0 -> p1; stops are (t in 0..1, colour)."""

    def __init__(self, p0, p1, stops):
        self.x0, self.y0 = p0
        self.dx, self.dy = p1[0] - p0[0], p1[1] - p0[1]
        self.len2 = self.dx * self.dx + self.dy * self.dy or 1.0
        self.lut = _ramp(stops)
        self.n = len(self.lut) - 1

    def _t(self, x, y):
        t = ((x + 0.5 - self.x0) * self.dx + (y + 0.5 - self.y0) * self.dy) / self.len2
        return 0.0 if t < 0 else 1.0 if t > 1 else t

    def row_const(self, y):
        if self.dx == 0:
            return self.lut[int(self._t(0, y) * self.n)]
        return None

    def at(self, x, y):
        return self.lut[int(self._t(x, y) * self.n)]


def vgradient(y0, y1, stops):
    """Vertical gradient from y0 (t=0) to y1 (t=1); stops may be a list of colours spread evenly."""
    return LinearGradient((0, y0), (0, y1), _even(stops))


def hgradient(x0, x1, stops):
    return LinearGradient((x0, 0), (x1, 0), _even(stops))


def _even(stops):
    """Accepts (t, colour) stops as they are, or plain colours which get spread evenly over 0..1."""
    def is_stop(s):
        return isinstance(s, tuple) and len(s) == 2 and isinstance(s[0], (int, float)) \
            and not isinstance(s[1], (int, float))
    if all(is_stop(s) for s in stops):
        return stops
    n = len(stops)
    return [(i / (n - 1) if n > 1 else 0.0, c) for i, c in enumerate(stops)]


class RadialGradient:
    """Elliptic gradient: t = normalised distance from the centre (1 at radius)."""

    def __init__(self, center, radius, stops):
        self.cx, self.cy = center
        if isinstance(radius, (int, float)):
            radius = (radius, radius)
        self.rx, self.ry = radius
        self.lut = _ramp(_even(stops))
        self.n = len(self.lut) - 1

    def row_const(self, y):
        return None

    def at(self, x, y):
        u = (x + 0.5 - self.cx) / self.rx
        v = (y + 0.5 - self.cy) / self.ry
        t = math.sqrt(u * u + v * v)
        return self.lut[int((t if t < 1 else 1.0) * self.n)]


class FuncPaint:
    """Arbitrary per-pixel colour function f(x, y) -> rgba."""

    def __init__(self, f):
        self.f = f

    def row_const(self, y):
        return None

    def at(self, x, y):
        return self.f(x, y)


def as_paint(p):
    if hasattr(p, "at"):
        return p
    return Solid(p)


# ---------------------------------------------------------------------------
# Masks: 8-bit coverage maps that shapes are rasterised into
# ---------------------------------------------------------------------------


class Mask:
    def __init__(self, w, h, value=0):
        self.w, self.h = int(w), int(h)
        self.data = bytearray([value]) * (self.w * self.h)

    def copy(self):
        m = Mask(self.w, self.h)
        m.data[:] = self.data
        return m

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.data[y * self.w + x]
        return 0

    def row(self, y):
        return self.data[y * self.w:(y + 1) * self.w]

    def bbox(self):
        """Smallest (x0, y0, x1, y1) holding all non-zero coverage, or None."""
        w = self.w
        ys = [y for y in range(self.h) if any(self.data[y * w:(y + 1) * w])]
        if not ys:
            return None
        x0, x1 = w, 0
        for y in ys:
            r = self.data[y * w:(y + 1) * w]
            s = len(r) - len(r.lstrip(b"\x00"))
            e = len(r.rstrip(b"\x00"))
            x0, x1 = min(x0, s), max(x1, e)
        return x0, ys[0], x1, ys[-1] + 1

    # -- shape rasterisation ------------------------------------------------

    def _union_row(self, y, x0, cov):
        base = y * self.w + x0
        d = self.data
        for i, c in enumerate(cov):
            if c <= 0:
                continue
            v = int(c * 255 + 0.5)
            if v > 255:
                v = 255
            o = d[base + i]
            if o == 0:
                d[base + i] = v
            elif o < 255:
                d[base + i] = o + (v * (255 - o) + 127) // 255

    def fill_polygon(self, contours, ss=5):
        """Nonzero-winding fill of one or more closed contours with antialiased edges.

        Uses ss sub-scanlines per pixel row and exact horizontal span coverage, which is cheap in
        pure Python yet smooth enough for illustration work.
        """
        if contours and isinstance(contours[0][0], (int, float)):
            contours = [contours]
        edges = []
        for pts in contours:
            n = len(pts)
            for i in range(n):
                x0, y0 = pts[i]
                x1, y1 = pts[(i + 1) % n]
                if y0 == y1:
                    continue
                d = 1
                if y0 > y1:
                    x0, y0, x1, y1, d = x1, y1, x0, y0, -1
                edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), d))
        if not edges:
            return
        w, h = self.w, self.h
        buckets = {}
        for e in edges:
            ya = max(0, int(math.floor(e[0])))
            yb = min(h - 1, int(math.ceil(e[1])) - 1)
            for y in range(ya, yb + 1):
                buckets.setdefault(y, []).append(e)
        inv = 1.0 / ss
        for y in sorted(buckets):
            es = buckets[y]
            cov = [0.0] * (w + 2)
            diff = [0.0] * (w + 2)
            touched = False
            lo, hi = w, 0
            for s in range(ss):
                sy = y + (s + 0.5) * inv
                xs = []
                for (ya, yb, xa, slope, d) in es:
                    if ya <= sy < yb:
                        xs.append((xa + (sy - ya) * slope, d))
                if not xs:
                    continue
                xs.sort()
                wind = 0
                for k in range(len(xs) - 1):
                    wind += xs[k][1]
                    if wind == 0:
                        continue
                    a, b = xs[k][0], xs[k + 1][0]
                    if a < 0:
                        a = 0.0
                    if b > w:
                        b = float(w)
                    if b <= a:
                        continue
                    touched = True
                    ia, ib = int(a), int(b)
                    lo, hi = min(lo, ia), max(hi, ib + 1)
                    if ia == ib:
                        cov[ia] += (b - a) * inv
                    else:
                        cov[ia] += (ia + 1 - a) * inv
                        diff[ia + 1] += inv
                        diff[ib] -= inv
                        cov[ib] += (b - ib) * inv
            if not touched:
                continue
            hi = min(hi, w)
            run = 0.0
            out = []
            for x in range(lo, hi):
                run += diff[x]
                out.append(run + cov[x])
            self._union_row(y, lo, out)

    def fill_rect(self, x, y, w, h, value=255):
        x0, y0 = max(0, int(x)), max(0, int(y))
        x1, y1 = min(self.w, int(x + w)), min(self.h, int(y + h))
        if x1 <= x0:
            return
        run = bytes([value]) * (x1 - x0)
        for yy in range(y0, y1):
            self.data[yy * self.w + x0:yy * self.w + x1] = run

    def fill_ellipse(self, cx, cy, rx, ry=None, ss=5):
        self.fill_polygon(ellipse_points(cx, cy, rx, rx if ry is None else ry), ss)

    def fill_rounded_rect(self, x, y, w, h, r, ss=5):
        self.fill_polygon(rounded_rect_points(x, y, w, h, r), ss)

    def line(self, x0, y0, x1, y1, width, cap=True, ss=5):
        """Thick segment; round caps make polylines join smoothly."""
        pts = thick_segment(x0, y0, x1, y1, width)
        if pts:
            self.fill_polygon(pts, ss)
        if cap and width > 1.5:
            self.fill_ellipse(x0, y0, width / 2, width / 2, ss)
            self.fill_ellipse(x1, y1, width / 2, width / 2, ss)

    def polyline(self, pts, width, ss=5):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], width, True, ss)

    # -- combination and filters -------------------------------------------

    def union(self, other, dx=0, dy=0):
        for y in range(other.h):
            ty = y + dy
            if 0 <= ty < self.h:
                row = other.data[y * other.w:(y + 1) * other.w]
                for x, v in enumerate(row):
                    tx = x + dx
                    if v and 0 <= tx < self.w:
                        i = ty * self.w + tx
                        o = self.data[i]
                        self.data[i] = o + (v * (255 - o) + 127) // 255
        return self

    def shifted(self, dx, dy):
        """Copy moved by (dx, dy) on the same-sized grid; what moves outside is lost."""
        m = Mask(self.w, self.h)
        for y in range(self.h):
            sy = y - dy
            if 0 <= sy < self.h:
                src = self.data[sy * self.w:(sy + 1) * self.w]
                if dx >= 0:
                    row = bytes(dx) + src[:self.w - dx]
                else:
                    row = src[-dx:] + bytes(-dx)
                m.data[y * self.w:(y + 1) * self.w] = row[:self.w]
        return m

    def multiply(self, other):
        """Intersection: coverage products."""
        d, o = self.data, other.data
        for i in range(len(d)):
            if d[i]:
                d[i] = (d[i] * o[i] + 127) // 255
        return self

    def subtract(self, other):
        d, o = self.data, other.data
        for i in range(len(d)):
            if d[i] and o[i]:
                d[i] = (d[i] * (255 - o[i]) + 127) // 255
        return self

    def scale_values(self, f):
        lut = bytes(max(0, min(255, int(v * f + 0.5))) for v in range(256))
        self.data = bytearray(self.data.translate(lut))
        return self

    def padded(self, p):
        m = Mask(self.w + 2 * p, self.h + 2 * p)
        for y in range(self.h):
            o = (y + p) * m.w + p
            m.data[o:o + self.w] = self.data[y * self.w:(y + 1) * self.w]
        return m

    def _columns(self):
        return [self.data[x::self.w] for x in range(self.w)]

    def _set_columns(self, cols):
        for x, c in enumerate(cols):
            self.data[x::self.w] = c

    def _rows(self):
        return [self.data[y * self.w:(y + 1) * self.w] for y in range(self.h)]

    def _set_rows(self, rows):
        for y, r in enumerate(rows):
            self.data[y * self.w:(y + 1) * self.w] = r

    def dilate(self, r):
        """Square (Chebyshev) max filter: grows shapes by r pixels, keeps pixel-art corners square."""
        if r <= 0:
            return self

        def grow(line):
            n = len(line)
            if not any(line):
                return line
            return bytearray(max(line[max(0, i - r):i + r + 1]) for i in range(n))

        self._set_rows([grow(row) for row in self._rows()])
        self._set_columns([grow(col) for col in self._columns()])
        return self

    def blur(self, r, passes=3):
        """Approximate gaussian blur (repeated box blur) with radius r."""
        r = int(r)
        if r <= 0:
            return self

        def box(line):
            n = len(line)
            if not any(line):
                return line
            out = bytearray(n)
            win = 2 * r + 1
            acc = 0
            for i in range(min(r, n)):
                acc += line[i]
            for i in range(n):
                j = i + r
                if j < n:
                    acc += line[j]
                k = i - r - 1
                if k >= 0:
                    acc -= line[k]
                out[i] = (acc + win // 2) // win
            return out

        for _ in range(passes):
            self._set_rows([box(row) for row in self._rows()])
            self._set_columns([box(col) for col in self._columns()])
        return self

    @staticmethod
    def from_func(w, h, f):
        """Coverage from f(x, y) -> 0..1 evaluated at every pixel."""
        m = Mask(w, h)
        d = m.data
        i = 0
        for y in range(h):
            for x in range(w):
                v = f(x, y)
                if v > 0:
                    d[i] = 255 if v >= 1 else int(v * 255 + 0.5)
                i += 1
        return m


# ---------------------------------------------------------------------------
# Geometry helpers
# ---------------------------------------------------------------------------


def ellipse_points(cx, cy, rx, ry, a0=0.0, a1=2 * math.pi, segments=None):
    if segments is None:
        segments = max(16, int(2 * math.pi * max(rx, ry) / 3))
    full = abs((a1 - a0) - 2 * math.pi) < 1e-9
    if full:
        # Enlarge the inscribed polygon slightly so its area equals the true ellipse's.
        k = math.sqrt(2 * math.pi / (segments * math.sin(2 * math.pi / segments)))
        rx, ry = rx * k, ry * k
    pts = []
    count = segments if full else segments + 1
    for i in range(count):
        a = a0 + (a1 - a0) * i / segments
        pts.append((cx + math.cos(a) * rx, cy + math.sin(a) * ry))
    return pts


def rounded_rect_points(x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    if r == 0:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    pts = []
    seg = max(4, int(r * 0.8))
    for (cx, cy, a0) in ((x + w - r, y + r, -math.pi / 2), (x + w - r, y + h - r, 0.0),
                         (x + r, y + h - r, math.pi / 2), (x + r, y + r, math.pi)):
        for i in range(seg + 1):
            a = a0 + (math.pi / 2) * i / seg
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def thick_segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    if ln == 0:
        return None
    nx, ny = -dy / ln * width / 2, dx / ln * width / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def polygon_bbox(contours, pad=2):
    if contours and isinstance(contours[0][0], (int, float)):
        contours = [contours]
    xs = [p[0] for c in contours for p in c]
    ys = [p[1] for c in contours for p in c]
    return (int(math.floor(min(xs))) - pad, int(math.floor(min(ys))) - pad,
            int(math.ceil(max(xs))) + pad, int(math.ceil(max(ys))) + pad)


def translate(contours, dx, dy):
    if contours and isinstance(contours[0][0], (int, float)):
        return [(x + dx, y + dy) for x, y in contours]
    return [[(x + dx, y + dy) for x, y in c] for c in contours]


# ---------------------------------------------------------------------------
# Noise
# ---------------------------------------------------------------------------


class ValueNoise:
    """Seeded smooth value noise (lattice values with smoothstep interpolation) plus fractal sums."""

    def __init__(self, seed):
        rnd = random.Random(seed)
        self.perm = list(range(256))
        rnd.shuffle(self.perm)
        self.perm += self.perm
        self.vals = [rnd.random() for _ in range(256)]

    def _v(self, ix, iy):
        p = self.perm
        return self.vals[p[(p[ix & 255] + iy) & 255]]

    def noise2(self, x, y):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = self._v(ix, iy), self._v(ix + 1, iy)
        c, d = self._v(ix, iy + 1), self._v(ix + 1, iy + 1)
        top = a + (b - a) * sx
        bot = c + (d - c) * sx
        return top + (bot - top) * sy

    def noise1(self, x):
        return self.noise2(x, 0.5)

    def fbm2(self, x, y, octaves=4, gain=0.5, lacunarity=2.0):
        amp, tot, norm = 1.0, 0.0, 0.0
        for _ in range(octaves):
            tot += self.noise2(x, y) * amp
            norm += amp
            amp *= gain
            x *= lacunarity
            y *= lacunarity
        return tot / norm

    def fbm1(self, x, octaves=4, gain=0.5):
        return self.fbm2(x, 0.5, octaves, gain)

    def _noise2_wrapped(self, x, y, p):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        x0, y0, x1, y1 = ix % p, iy % p, (ix + 1) % p, (iy + 1) % p
        a, b = self._v(x0, y0), self._v(x1, y0)
        c, d = self._v(x0, y1), self._v(x1, y1)
        top = a + (b - a) * sx
        bot = c + (d - c) * sx
        return top + (bot - top) * sy

    def tile2(self, x, y, period, octaves=4, gain=0.5):
        """Fractal noise repeating every `period` lattice cells on both axes, for seamless tiles.

        Each octave doubles the frequency and the wrap length together, so the sum keeps the period.
        """
        amp, tot, norm, p = 1.0, 0.0, 0.0, int(period)
        for _ in range(octaves):
            tot += self._noise2_wrapped(x, y, p) * amp
            norm += amp
            amp *= gain
            x, y, p = x * 2, y * 2, p * 2
        return tot / norm


# ---------------------------------------------------------------------------
# Canvas
# ---------------------------------------------------------------------------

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


# ---------------------------------------------------------------------------
# Bitmap font: 5x7 capitals/digits, lowercase with 2-row descenders, proportional widths
# ---------------------------------------------------------------------------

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


# ---------------------------------------------------------------------------
# PNG writer
# ---------------------------------------------------------------------------

_COST = bytes(min(v, 256 - v) if v else 0 for v in range(256))


def _swar_sub(a, b, n):
    """Bytewise (a - b) mod 256 over n-byte strings via big-integer arithmetic (fast in CPython)."""
    hi = int.from_bytes(b"\x80" * n, "big")
    lo = hi ^ int.from_bytes(b"\xff" * n, "big")
    x, y = int.from_bytes(a, "big"), int.from_bytes(b, "big")
    z = ((x | hi) - (y & lo)) ^ (((x ^ y) & hi) ^ hi)
    return z.to_bytes(n, "big")


def _filtered(raw, w, h, choose):
    stride = w * 4
    zero = bytes(stride)
    out = []
    prev = zero
    for y in range(h):
        row = raw[y * stride:(y + 1) * stride]
        cands = []
        if choose in ("none", "auto"):
            cands.append((0, row))
        if choose in ("sub", "auto"):
            cands.append((1, _swar_sub(row, bytes(4) + row[:-4], stride)))
        if choose in ("up", "auto"):
            cands.append((2, _swar_sub(row, prev, stride)))
        best = min(cands, key=lambda c: (sum(c[1].translate(_COST)), c[0]))
        out.append(bytes([best[0]]) + best[1])
        prev = row
    return b"".join(out)


def encode_png(w, h, raw):
    """RGBA8 PNG bytes without any timestamp or text chunk, so output is reproducible."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    best = None
    for mode in ("auto", "up", "sub", "none"):
        z = zlib.compress(_filtered(raw, w, h, mode), 9)
        if best is None or len(z) < len(best):
            best = z
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", best) + chunk(b"IEND", b""))


def decode_png(data):
    """(w, h, rgba bytes) of an 8-bit RGB or RGBA, non-interlaced PNG, all five row filters."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, w, h, ctype = 8, [], 0, 0, 6
    while pos < len(data):
        ln, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB/RGBA non-interlaced PNGs are supported")
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + ln
    bpp = 4 if ctype == 6 else 3
    raw, stride = zlib.decompress(b"".join(idat)), w * bpp
    prev, out = bytearray(stride), bytearray()
    for y in range(h):
        f = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                row[i] = (row[i] + a) & 255
            elif f == 2:
                row[i] = (row[i] + b) & 255
            elif f == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += row
        prev = row
    if bpp == 3:
        rgba_out = bytearray(w * h * 4)
        rgba_out[0::4], rgba_out[1::4], rgba_out[2::4] = out[0::3], out[1::3], out[2::3]
        rgba_out[3::4] = b"\xff" * (w * h)
        out = rgba_out
    return w, h, bytes(out)


def read_png(path):
    with open(path, "rb") as f:
        w, h, px = decode_png(f.read())
    c = Canvas(w, h)
    c.data[:] = px
    return c


def write_png(path, w, h, raw):
    with open(path, "wb") as f:
        f.write(encode_png(w, h, raw))
