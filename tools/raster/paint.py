"""Colours and paints (solid, gradients, functions) and value noise: what a shape is filled with."""

import math
import random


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
