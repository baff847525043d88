"""PNG encoding and decoding. The encoder writes no timestamp or text and picks the smallest of a fixed set
of row filters, so the same picture always gives the same bytes."""

import struct
import zlib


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


def write_png(path, w, h, raw):
    with open(path, "wb") as f:
        f.write(encode_png(w, h, raw))
