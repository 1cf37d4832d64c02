"""The palette, the Canvas with its drawing helpers, the effects (outline, glow, flash,
transform), the packing of frames into sheets and a minimal PNG writer."""
import math
import os
import struct
import zlib


PALETTE = {
    "K":  (0x12, 0x0e, 0x1c),  # outline / deepest shadow
    # cave walls: blues and purples
    "C0": (0x1c, 0x18, 0x30), "C1": (0x2a, 0x25, 0x48), "C2": (0x3d, 0x38, 0x68),
    "C3": (0x58, 0x56, 0x90), "C4": (0x7c, 0x80, 0xb8),
    # warm stone floor
    "F0": (0x35, 0x29, 0x2a), "F1": (0x4a, 0x3b, 0x36), "F2": (0x5f, 0x4c, 0x40),
    "F3": (0x7a, 0x63, 0x4f),
    # skin
    "S0": (0xc0, 0x7a, 0x58), "S1": (0xf2, 0xc4, 0x98),
    # red (hearts, hurt)
    "R0": (0x6e, 0x1a, 0x2a), "R1": (0xc4, 0x2a, 0x3e), "R2": (0xff, 0x6a, 0x6a),
    # gold (checkpoint, keys, UI accents)
    "G0": (0x7a, 0x54, 0x14), "G1": (0xd0, 0x9a, 0x22), "G2": (0xff, 0xe0, 0x60),
    # green (slime, spit)
    "N0": (0x1e, 0x5a, 0x34), "N1": (0x3a, 0xa0, 0x40), "N2": (0x98, 0xe0, 0x60),
    # blue / cyan (tunic, laser, crystals)
    "B0": (0x24, 0x50, 0x8e), "B1": (0x3a, 0x8e, 0xe0), "B2": (0x8e, 0xf0, 0xff),
    # purple (bat, orbs, magic)
    "P0": (0x5a, 0x2a, 0x88), "P1": (0xa8, 0x60, 0xe0),
    # brown (clay, wood, hair)
    "W0": (0x5c, 0x38, 0x22), "W1": (0x8e, 0x5e, 0x36), "W2": (0xc0, 0x8a, 0x52),
    # greys
    "Y0": (0x5e, 0x5e, 0x70), "Y1": (0x9a, 0x9c, 0xb0), "Y2": (0xd8, 0xdc, 0xe8),
    "WH": (0xff, 0xff, 0xff),
}


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def col(c, a=255):
    """Palette name or RGB tuple -> RGBA tuple."""
    if c is None:
        return None
    if isinstance(c, str):
        r, g, b = PALETTE[c]
        return (r, g, b, a)
    if len(c) == 3:
        return (c[0], c[1], c[2], a)
    return tuple(c)


def mix(c1, c2, t):
    a, b = col(c1), col(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (a[3],)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def bayer(x, y):
    return (BAYER4[y % 4][x % 4] + 0.5) / 16.0


def ramp_pick(ramp, t, x, y, dither=True):
    """Pick a colour from a dark->light ramp for brightness t in [0, 1].

    With dither on, the middle of each step boundary gets an ordered
    (Bayer) checker so gradients stay crisp but not banded."""
    t = clamp(t)
    v = t * (len(ramp) - 1)
    base = int(math.floor(v))
    frac = v - base
    if base >= len(ramp) - 1:
        return ramp[-1]
    if dither:
        f = clamp((frac - 0.3) / 0.4)
        return ramp[base + 1] if f > bayer(x, y) else ramp[base]
    return ramp[base + 1] if frac >= 0.5 else ramp[base]


LIGHT = (-0.5, -0.65, 0.57)  # light from top-left, towards the viewer


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]
        self.wrap = False  # tiles draw with wrap-around so they stay seamless

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = [row[:] for row in self.px]
        c.wrap = self.wrap
        return c

    # -- single pixels ---------------------------------------------------
    def set(self, x, y, c, a=255):
        x, y = int(x), int(y)
        if self.wrap:
            x, y = x % self.w, y % self.h
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = col(c, a)

    def get(self, x, y):
        x, y = int(x), int(y)
        if self.wrap:
            x, y = x % self.w, y % self.h
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def solid(self, x, y, thresh=200):
        p = self.get(x, y)
        return p is not None and p[3] >= thresh

    def blend(self, x, y, c, a):
        """Alpha-blend colour c (alpha 0..255) over the pixel."""
        src = col(c)
        dst = self.get(x, y)
        if dst is None or dst[3] == 0:
            self.set(x, y, src[:3], a)
            return
        t = a / 255.0
        out_a = int(round(a + dst[3] * (1 - t)))
        rgb = tuple(int(round(src[i] * t + dst[i] * (1 - t))) for i in range(3))
        self.set(x, y, rgb, max(out_a, dst[3]))

    # -- shapes ----------------------------------------------------------
    def rect(self, x, y, w, h, c, a=255):
        for yy in range(int(y), int(y + h)):
            for xx in range(int(x), int(x + w)):
                self.set(xx, yy, c, a)

    def hline(self, x0, x1, y, c):
        for x in range(int(min(x0, x1)), int(max(x0, x1)) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(int(min(y0, y1)), int(max(y0, y1)) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, a=255):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c, a)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def fill(self, inside, colour_fn, box=None):
        """Set every pixel whose centre satisfies inside(px, py).

        colour_fn(x, y) returns a colour (or None to skip)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                if inside(x + 0.5, y + 0.5):
                    cc = colour_fn(x, y)
                    if cc is not None:
                        self.set(x, y, cc)

    def ellipse(self, cx, cy, rx, ry, c):
        self.fill(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0,
                  lambda x, y: c, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def poly(self, pts, c):
        self.fill(lambda px, py: in_poly(pts, px, py), lambda x, y: c)

    def sphere(self, cx, cy, rx, ry, ramp, dither=True, bias=0.0):
        """Ellipse shaded as a lit ball (light from the top-left)."""
        def colour(x, y):
            dx = (x + 0.5 - cx) / rx
            dy = (y + 0.5 - cy) / ry
            nz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
            i = dx * LIGHT[0] + dy * LIGHT[1] + nz * LIGHT[2]
            return ramp_pick(ramp, (i + 0.35) / 1.3 + bias, x, y, dither)
        self.fill(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0,
                  colour, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def shaded_poly(self, pts, ramp, dither=True, bias=0.0):
        """Polygon shaded by horizontal/vertical position (left-top lit)."""
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        minx, maxx, miny, maxy = min(xs), max(xs), min(ys), max(ys)
        w = max(1.0, maxx - minx)
        h = max(1.0, maxy - miny)

        def colour(x, y):
            u = (x + 0.5 - minx) / w
            v = (y + 0.5 - miny) / h
            return ramp_pick(ramp, 1.0 - (0.65 * u + 0.35 * v) + bias, x, y, dither)
        self.fill(lambda px, py: in_poly(pts, px, py), colour)

    def template(self, ox, oy, rows, key):
        """Stamp a character map; '.' and ' ' are transparent."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in key:
                    self.set(ox + i, oy + j, key[ch])

    def blit(self, src, ox, oy, alpha_blend=True):
        for y in range(src.h):
            for x in range(src.w):
                p = src.px[y][x]
                if p is None or p[3] == 0:
                    continue
                if alpha_blend and p[3] < 255:
                    self.blend(ox + x, oy + y, p[:3], p[3])
                else:
                    self.set(ox + x, oy + y, p[:3], p[3])

    def recolour(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                p = self.px[y][x]
                if p is not None:
                    self.px[y][x] = fn(p, x, y)

    def count(self):
        return sum(1 for row in self.px for p in row if p is not None and p[3] > 0)


def in_poly(pts, x, y):
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y):
            xc = xi + (y - yi) * (xj - xi) / (yj - yi)
            if x < xc:
                inside = not inside
        j = i
    return inside


def outline(c, colour="K", diag=False):
    """Return a copy with a 1-px dark outline around every solid pixel.

    Half-transparent (glow) pixels neither get nor cause an outline."""
    out = c.copy()
    nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diag:
        nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
    for y in range(c.h):
        for x in range(c.w):
            if c.solid(x, y):
                continue
            if any(c.solid(x + dx, y + dy) for dx, dy in nb):
                out.set(x, y, colour)
    return out


def inner_shade(c, dark, light=None, exclude=("K",)):
    """Darken solid pixels whose lower/right neighbour is empty, and
    optionally lighten those whose upper/left neighbour is empty."""
    ex = [col(e) for e in exclude]
    out = c.copy()
    for y in range(c.h):
        for x in range(c.w):
            p = c.get(x, y)
            if p is None or p[3] < 200 or p in ex:
                continue
            if not c.solid(x + 1, y) or not c.solid(x, y + 1):
                out.set(x, y, dark)
            elif light and (not c.solid(x - 1, y) or not c.solid(x, y - 1)):
                out.set(x, y, light)
    return out


def glow(c, colour, radius=3.0, strength=150, only_from=None):
    """Add a soft translucent halo around solid pixels (or only around
    pixels of the colours in only_from)."""
    src = [(x, y) for y in range(c.h) for x in range(c.w)
           if c.solid(x, y) and (only_from is None or c.get(x, y)[:3] in
                                 [col(o)[:3] for o in only_from])]
    out = c.copy()
    r = int(math.ceil(radius))
    best = {}
    for (sx, sy) in src:
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                x, y = sx + dx, sy + dy
                if not (0 <= x < c.w and 0 <= y < c.h):
                    continue
                d = math.hypot(dx, dy)
                if d > radius or c.get(x, y) is not None:
                    continue
                if d < best.get((x, y), 99):
                    best[(x, y)] = d
    for (x, y), d in best.items():
        a = int(strength * (1 - d / (radius + 0.8)))
        if a > 0:
            out.set(x, y, colour, a)
    return out


def flash(c, light, dark, deep):
    """Hurt flash: keep the outline, repaint the body in three tones so
    the features stay readable."""
    out = c.copy()
    k = col("K")

    def f(p, x, y):
        if p[3] < 200:
            return (p[0], p[1], p[2], p[3] // 2)
        if p == k:
            return p
        lum = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]
        if lum > 160:
            return col(light)
        return col(dark) if lum > 85 else col(deep)
    out.recolour(f)
    return out


def transform(c, angle_deg=0.0, cx=None, cy=None, sx=1.0, sy=1.0, dx=0, dy=0):
    """Nearest-neighbour rotate/scale about (cx, cy) plus an offset."""
    cx = c.w / 2.0 if cx is None else cx
    cy = c.h / 2.0 if cy is None else cy
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)
    out = Canvas(c.w, c.h)
    for y in range(c.h):
        for x in range(c.w):
            # inverse map the destination pixel centre
            px = x + 0.5 - cx - dx
            py = y + 0.5 - cy - dy
            ux = (ca * px + sa * py) / sx
            uy = (-sa * px + ca * py) / sy
            srcx = math.floor(ux + cx)
            srcy = math.floor(uy + cy)
            p = c.get(srcx, srcy)
            if p is not None:
                out.px[y][x] = p
    return out


def shift(c, dx, dy):
    return transform(c, dx=dx, dy=dy)


def flip_x(c):
    out = Canvas(c.w, c.h)
    for y in range(c.h):
        out.px[y] = c.px[y][::-1]
    return out


def sheet(rows, cw, ch, cols=None):
    """Pack rows of frames (lists of Canvases) into one grid image."""
    cols = cols or max(len(r) for r in rows)
    s = Canvas(cw * cols, ch * len(rows))
    for j, row in enumerate(rows):
        for i, f in enumerate(row):
            assert f.w == cw and f.h == ch, (f.w, f.h, cw, ch)
            s.blit(f, i * cw, j * ch, alpha_blend=False)
    return s


def png_bytes(c):
    raw = bytearray()
    for row in c.px:
        raw.append(0)
        for p in row:
            raw.extend(p if p is not None else (0, 0, 0, 0))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    ihdr = struct.pack(">IIBBBBB", c.w, c.h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def save_png(c, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(c))


def scaled(c, k, bg=None, grid=None):
    out = Canvas(c.w * k, c.h * k)
    for y in range(c.h):
        for x in range(c.w):
            p = c.px[y][x]
            for yy in range(k):
                for xx in range(k):
                    X, Y = x * k + xx, y * k + yy
                    base = bg
                    if grid and (x % grid[0] == 0 and xx == 0 or y % grid[1] == 0 and yy == 0):
                        base = (0x40, 0x40, 0x40)
                    if p is None or p[3] == 0:
                        out.px[Y][X] = col(base) if base else None
                    elif base and p[3] < 255:
                        t = p[3] / 255.0
                        out.px[Y][X] = tuple(int(p[i] * t + base[i] * (1 - t)) for i in range(3)) + (255,)
                    else:
                        out.px[Y][X] = p
    return out


def stack(top, rows):
    """Append new rows under an existing sheet, so its frames keep their numbers."""
    assert top.w == rows.w
    out = Canvas(top.w, top.h + rows.h)
    out.blit(top, 0, 0, alpha_blend=False)
    out.blit(rows, 0, top.h, alpha_blend=False)
    return out
