"""8-bit coverage masks that shapes are rasterised into, and the geometry helpers that make their outlines."""

import math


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
