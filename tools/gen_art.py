#!/usr/bin/env python3
"""Procedural pixel art for Deepcave.

Every sprite sheet, UI image and tile set in content/sprites and content/tiles
is drawn by this script from code: no source images are used.  The output is
deterministic (fixed random seeds), so running it twice gives identical files.

    python3 tools/gen_art.py                 # write all PNGs + cave.tsj
    python3 tools/gen_art.py --preview /tmp  # also write 4x previews there

Standard library only: PNGs are written with zlib + struct.
"""
import json
import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "content", "sprites")
TILES = os.path.join(ROOT, "content", "tiles")

# --------------------------------------------------------------------------
# Palette (33 colours).  Short names keep the drawing code compact.
# --------------------------------------------------------------------------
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


# --------------------------------------------------------------------------
# Canvas and drawing helpers
# --------------------------------------------------------------------------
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


# --------------------------------------------------------------------------
# PNG output
# --------------------------------------------------------------------------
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


# ==========================================================================
# Player
# ==========================================================================
HERO_KEY = {
    "h": "W1", "H": "W0", "s": "S1", "S": "S0", "e": "K",
    "t": "B1", "T": "B0", "u": "B2", "b": "W0", "g": "G1", "G": "G2",
    "y": "Y2", "Y": "Y1", "l": "Y0", "o": "W1",
}


def hero_body(stride=0, bob=0, lift=(0, 0), arm=0, eyes="open", sword=True):
    """Draw the hero (no outline) facing right.

    stride moves the legs apart, bob lowers the upper body, lift raises
    a foot, arm moves the sword hand up/down."""
    c = Canvas(16, 16)
    top = 2 + bob
    # legs: back leg first (darker), front leg second
    for n, (lx, lifted) in enumerate(((6 - stride, lift[0]), (8 + stride, lift[1]))):
        trouser = "Y0" if n == 0 else "Y1"
        leg_top = 12
        foot_y = 13 - lifted
        c.rect(lx, leg_top, 2, foot_y - leg_top, trouser)
        c.rect(lx, foot_y, 2, 1, "W0")
        c.set(lx + 2, foot_y, "W0")  # boot toe, pointing right
    # tunic
    c.template(5, top + 6, [
        ".tttt.",
        "tuttttt",
        "tttgttt",
        "TTTTTT.",
    ], {"t": "B1", "T": "B0", "u": "B2", "g": "G1"})
    c.hline(5, 10, top + 8, "W0")      # belt
    c.set(8, top + 8, "G1")            # buckle
    if top + 9 < 12:
        c.hline(5, 10, 11, "B0")
    # head
    head = [
        ".hhhh.",
        "hhhhhh",
        "hhHsss",
        "hhsses",
        "hHssss",
        ".SSSS.",
    ]
    if eyes == "closed":
        head[3] = "hhssKs"
    c.template(5, top, head, {"h": "W1", "H": "W0", "s": "S1", "S": "S0", "e": "K", "K": "K"})
    c.set(6, top, "W2")
    c.set(11, top + 3, "S1")           # nose
    # sword hand in front of the body, blade held upward
    hy = top + 8 - arm
    if sword:
        c.vline(12, hy - 6, hy - 2, "Y2")
        c.set(12, hy - 7, "WH")
        c.vline(13, hy - 5, hy - 2, "Y1")
        c.hline(11, 14, hy - 1, "G1")
        c.set(12, hy, "W1")
    c.set(11, hy, "S1")
    c.set(11, hy + 1, "S0")
    c.set(10, hy, "B1")                 # sleeve
    return c


def player_sheet():
    fin = lambda b: outline(b)
    idle = [fin(hero_body()), fin(hero_body(bob=1, arm=-1))]
    walk = []
    for i in range(6):
        s = [0, 1, 1, 0, -1, -1][i]
        lift = [(0, 0), (0, 1), (0, 0), (0, 0), (1, 0), (0, 0)][i]
        bob = 0 if s == 0 else 1
        walk.append(fin(hero_body(stride=s, bob=bob, lift=lift, arm=[0, 1, 0, 0, -1, 0][i])))
    roll = [fin(hero_roll(i)) for i in range(6)]
    base = fin(hero_body())
    hurt = [flash(fin(hero_body(bob=1, eyes="closed")), "WH", "Y2", "Y1"),
            flash(fin(hero_body(bob=1, eyes="closed")), "R2", "R1", "R0")]
    dead = []
    d0 = hero_body(bob=1, eyes="closed", arm=-1)
    dead.append(fin(d0))
    d1 = hero_body(bob=3, eyes="closed", arm=-2)
    d1.rect(5, 12, 8, 2, None)
    d1.rect(5, 13, 6, 1, "Y0")
    d1.rect(11, 13, 2, 1, "W0")
    dead.append(fin(d1))
    d2 = transform(hero_body(eyes="closed", sword=False), -45, cx=7, cy=14, dy=0)
    dead.append(fin(d2))
    d3 = transform(hero_body(eyes="closed", sword=False), -90, cx=8, cy=8, dy=3, dx=0)
    d3.rect(11, 14, 3, 1, "Y1")        # dropped sword on the floor
    d3.set(14, 14, "Y2")
    d3.set(10, 14, "G1")
    dead.append(fin(d3))
    return sheet([idle, walk, roll, hurt, dead], 16, 16, 6), base


def hero_roll(i):
    """Tumbling ball: the hero curled up, rotating clockwise (rolling right)."""
    c = Canvas(16, 16)
    cx, cy, r = 8.0, 9.5, 4.6
    c.sphere(cx, cy, r, r, ["B0", "B0", "B1", "B2"], dither=True)
    ang = math.radians(-90 + 60 * i)
    # head patch
    hx, hy = cx + math.cos(ang) * 2.6, cy + math.sin(ang) * 2.6
    c.sphere(hx, hy, 2.2, 2.2, ["W0", "W1", "W2"], dither=False)
    fx = cx + math.cos(ang + 0.9) * 2.4
    fy = cy + math.sin(ang + 0.9) * 2.4
    c.set(fx, fy, "S1")
    # boots opposite the head
    bx, by = cx + math.cos(ang + math.pi) * 3.4, cy + math.sin(ang + math.pi) * 3.4
    c.rect(bx - 1, by - 1, 2, 2, "W0")
    # belt stripe across the ball
    for t in range(-3, 4):
        px = cx + math.cos(ang + math.pi / 2) * t
        py = cy + math.sin(ang + math.pi / 2) * t
        if ((px - cx) ** 2 + (py - cy) ** 2) < r * r - 1:
            c.set(px, py, "W0")
    c = outline(c)
    # motion dust behind (left)
    if i % 2 == 0:
        c.set(1, 13, "Y1", 160)
        c.set(2, 12, "Y1", 110)
    else:
        c.set(2, 14, "Y1", 140)
        c.set(1, 11, "Y1", 90)
    return c


# ==========================================================================
# Sword swing
# ==========================================================================
def swing_sheet():
    frames = []
    # (start angle, end angle, thickness) per frame; angles in degrees, 0 = right
    spans = [(-100, -60, 2), (-100, 0, 4), (-90, 70, 5), (-20, 95, 4), (40, 100, 2)]
    for n, (a0, a1, th) in enumerate(spans):
        c = Canvas(32, 32)
        cx, cy = 16.0, 16.0
        r_out = 14.0
        r_in = r_out - th

        def inside(px, py):
            d = math.hypot(px - cx, py - cy)
            a = math.degrees(math.atan2(py - cy, px - cx))
            return r_in <= d <= r_out and a0 <= a <= a1

        def colour(x, y):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - cx, py - cy)
            a = math.degrees(math.atan2(py - cy, px - cx))
            lead = (a - a0) / max(1.0, (a1 - a0))      # 0 tail .. 1 leading edge
            if n >= 3:
                lead *= 0.75
            rad = (d - r_in) / max(1.0, th)            # 0 inner .. 1 outer
            t = 0.55 * lead + 0.6 * rad
            return ramp_pick(["B0", "B1", "B2", "Y2", "WH"], t, x, y)
        c.fill(inside, colour)
        c = outline(c, "B0")
        if 1 <= n <= 3:
            c = glow(c, "B2", 1.6, 90)
        frames.append(c)
    return sheet([frames], 32, 32)


# ==========================================================================
# Pickups and breakables
# ==========================================================================
HEART = [
    ".aa...aa.",
    "abbb.bbba",
    "abwbbbbba",
    "abbbbbbba",
    ".abbbbba.",
    "..abbba..",
    "...aba...",
    "....a....",
]


def draw_heart(c, ox, oy, shine=0, key=None):
    key = key or {"a": "R1", "b": "R1", "w": "WH"}
    c.template(ox, oy, HEART, {"a": key["a"], "b": key["b"]})
    # shading: lower right darker
    for (x, y) in [(6, 3), (7, 3), (6, 4), (5, 5), (7, 2), (4, 6), (5, 4)]:
        c.set(ox + x, oy + y, "R0")
    c.set(ox + 1, oy + 1, "R2")
    c.set(ox + 2, oy + 1, "R2")
    c.set(ox + 1, oy + 2, "R2")
    c.set(ox + 2, oy + 2, key["w"] if shine else "R2")
    if shine == 2:
        c.set(ox + 3, oy + 1, "WH")


def heart_sheet():
    frames = []
    bobs = [0, -1, -1, 0]
    for i in range(4):
        c = Canvas(16, 16)
        draw_heart(c, 4, 4 + bobs[i], shine=[0, 1, 2, 1][i])
        c = outline(c)
        # little shadow on the floor
        c.hline(6, 10, 14, "K")
        c.px[14][6] = col("K", 120)
        c.px[14][10] = col("K", 120)
        frames.append(c)
    return sheet([frames], 16, 16)


def brownstatue():
    """A squat clay idol (owl-like guardian) on a pedestal."""
    c = Canvas(16, 24)
    clay = ["W0", "W1", "W1", "W2"]
    # pedestal
    c.shaded_poly([(2, 19), (14, 19), (14, 23), (2, 23)], ["W0", "W0", "W1"], bias=0.1)
    c.hline(2, 13, 19, "W2")
    c.hline(2, 13, 22, "W0")
    # body
    c.sphere(8, 14.5, 5.2, 5.0, clay)
    # wings / arms folded at the sides
    c.sphere(3.6, 14.5, 1.8, 3.4, ["W0", "W1", "W2"], dither=False)
    c.sphere(12.4, 14.5, 1.8, 3.4, ["W0", "W0", "W1"], dither=False)
    # head with ear tufts
    c.poly([(3, 2), (6, 5), (4, 7)], "W1")
    c.poly([(13, 2), (10, 5), (12, 7)], "W0")
    c.sphere(8, 7, 4.8, 3.9, clay)
    # carved eyes and beak
    for ex in (6, 10):
        c.circle(ex, 7, 1.6, "W2")
        c.set(ex - 0.5, 6.5, "K")
    c.set(8, 9, "W0")
    c.set(8, 10, "W0")
    # carved belly chevrons
    for y in (13, 15, 17):
        c.set(7, y, "W0"); c.set(9, y, "W0"); c.set(8, y + 1, "W0")
    c = outline(c)
    c.set(11, 18, "W0")    # a chip in the clay
    c.set(4, 11, "W2")
    return c


def shards_sheet():
    frames = []
    shapes = [
        [(1, 2), (5, 1), (6, 5), (2, 6)],
        [(2, 1), (6, 3), (3, 6)],
        [(1, 4), (4, 1), (6, 2), (5, 6), (2, 6)],
        [(2, 2), (5, 2), (5, 5), (3, 6)],
    ]
    for pts in shapes:
        c = Canvas(8, 8)
        c.shaded_poly(pts, ["W0", "W1", "W2"], dither=False)
        frames.append(outline(c))
    return sheet([frames], 8, 8)


def checkpoint_frame(active, phase=0):
    c = Canvas(16, 32)
    stone = ["Y0", "Y0", "Y1", "Y2"] if not active else ["Y0", "Y1", "Y1", "Y2"]
    # base
    c.shaded_poly([(2, 26), (14, 26), (14, 30), (2, 30)], ["C2", "Y0", "Y1"])
    # pillar
    c.shaded_poly([(4, 12), (12, 12), (11, 26), (5, 26)], stone)
    # cradle for the gem
    c.shaded_poly([(3, 10), (13, 10), (12, 13), (4, 13)], ["Y0", "Y1", "Y2"])
    # rune carvings
    rune = "G2" if active else "C2"
    rune2 = "G1" if active else "C1"
    for (x, y) in [(8, 15), (7, 16), (9, 16), (8, 17), (8, 19), (7, 20), (8, 21), (9, 22), (8, 23)]:
        c.set(x, y, rune if (y + phase) % 3 else rune2)
    # gem
    gem = ["C1", "C2", "C3", "Y1"] if not active else ["G0", "G1", "G2", "WH"]
    c.shaded_poly([(8, 2), (12, 6), (8, 10), (4, 6)], gem, bias=0.1)
    c = outline(c)
    if active:
        strength = [90, 140, 190, 140][phase]
        rad = [2.5, 3.2, 4.0, 3.2][phase]
        c = glow(c, "G2", rad, strength, only_from=["G1", "G2", "WH"])
        # sparkles orbiting the gem
        sx = [3, 12, 13, 2][phase]
        sy = [3, 2, 9, 8][phase]
        c.set(sx, sy, "WH")
    return c


def checkpoint_sheet():
    f0 = checkpoint_frame(False)
    active = [checkpoint_frame(True, p) for p in range(4)]
    return sheet([[f0, f0, f0, f0], active], 16, 32)


def rock_frame(stage):
    c = Canvas(16, 16)
    rng = random.Random(40 + stage)
    ramp = ["C2", "C3", "C4", "Y1"]
    if stage < 3:
        c.sphere(8, 9, 6.2, 5.2, ramp)
        c.sphere(5.5, 6.5, 2.5, 2.2, ["C3", "C4", "Y1"], dither=False)
        # flat base
        c.hline(3, 12, 14, "C2")
    else:
        for (x, y, r) in [(4.5, 12, 2.4), (10, 12.5, 2.6), (7.5, 9.5, 2.0), (12.5, 10, 1.5)]:
            c.sphere(x, y, r, r * 0.85, ramp, dither=False)
    c = outline(c)
    cracks = []
    if stage >= 1:
        cracks.append([(8, 4), (8, 6), (7, 7), (7, 9), (6, 10)])
    if stage >= 2:
        cracks.append([(7, 9), (9, 10), (10, 12), (11, 13)])
        cracks.append([(4, 8), (5, 9), (6, 10)])
        cracks.append([(11, 6), (10, 7)])
    for cr in cracks:
        for (a, b) in zip(cr, cr[1:]):
            c.line(a[0], a[1], b[0], b[1], "K")
        for (x, y) in cr[:-1]:
            if c.get(x + 1, y) not in (None, col("K")):
                c.set(x + 1, y, "Y1")
    if stage == 3:
        for _ in range(5):
            x, y = rng.randint(2, 13), rng.randint(13, 14)
            if c.get(x, y) is None:
                c.set(x, y, "C3")
    return c


def rock_sheet():
    return sheet([[rock_frame(i) for i in range(4)]], 16, 16)


def stalagmite_frame(stage):
    c = Canvas(16, 24)
    ramp = ["C1", "C2", "C3", "C4"]
    top = 3 if stage < 2 else 11
    c.shaded_poly([(8, top), (13, 21), (3, 21)] if stage < 2 else
                  [(6, 11), (10, 10), (13, 21), (3, 21)], ramp, bias=0.1)
    c.shaded_poly([(11, 12), (14, 21), (9, 21)], ["C1", "C2", "C3"], bias=0.05)
    c.sphere(8, 21, 6, 1.6, ["C1", "C2"], dither=False)
    # strata bands
    for y in range(top + 3, 21, 4):
        for x in range(0, 16):
            p = c.get(x, y)
            if p is not None and c.get(x, y - 1) is not None:
                c.set(x, y, mix(p, "C0", 0.35))
    c = outline(c)
    if stage >= 1:
        for (a, b) in [((7, 8), (8, 11)), ((8, 11), (6, 14)), ((6, 14), (7, 17))]:
            if stage == 1 or a[1] > 11:
                c.line(a[0], a[1], b[0], b[1], "K")
    if stage == 2:
        c.line(9, 13, 11, 17, "K")
        c.set(4, 22, "C3")
        c.set(13, 22, "C2")
        c.set(12, 9, "C3")
    return c


def stalagmite_sheet():
    return sheet([[stalagmite_frame(i) for i in range(3)]], 16, 24)


def healthbar_sheet():
    frames = []
    for filled in (5, 4, 3, 2, 1):
        c = Canvas(64, 16)
        # dark framed plate
        c.rect(1, 1, 62, 14, "C0")
        c.hline(2, 61, 1, "C2")
        c.vline(1, 2, 13, "C2")
        c.hline(2, 61, 14, "C1")
        c.vline(62, 2, 13, "C1")
        for (x, y) in [(1, 1), (62, 1), (1, 14), (62, 14)]:
            c.set(x, y, None)
        for i in range(5):
            ox = 4 + i * 12
            heart = Canvas(11, 10)
            if i < filled:
                draw_heart(heart, 1, 1, shine=1)
            else:
                draw_heart(heart, 1, 1, shine=0, key={"a": "C2", "b": "C1", "w": "C2"})
                heart.recolour(lambda p, x, y: col("C1") if p[:3] in (col("R0")[:3], col("R2")[:3]) else p)
            c.blit(outline(heart), ox, 3)
        c = outline(c)
        frames.append(c)
    return sheet([frames], 64, 16)


# ==========================================================================
# Enemies
# ==========================================================================
def enemy_rows(move, corpse, idle, hurt_src=None):
    """Standard enemy layout: row 0 move (4), row 1 hurt (2), row 2 corpse,
    row 3 idle (4).  Idle came after the first three rows were in use, so it
    sits last to keep their frame numbers."""
    h = hurt_src or move[0]
    return [move, [flash(h, "WH", "Y2", "Y1"), flash(h, "R2", "R1", "R0")], [corpse], idle]


SLIME_MOVE_SQUASH = [(1.0, 1.0), (1.12, 0.86), (1.0, 1.0), (0.88, 1.14)]
SLIME_IDLE_SQUASH = [(1.0, 1.0), (1.04, 0.96), (1.07, 0.93), (1.04, 0.96)]


def slime_frame(i, size=16, boss=False, idle=False):
    """Slime body; idle is a slow breath with a blink on frame 2."""
    c = Canvas(size, size)
    k = size / 16.0
    sq = (SLIME_IDLE_SQUASH if idle else SLIME_MOVE_SQUASH)[i]
    blink = idle and i == 2
    rx, ry = 5.6 * k * sq[0], 4.6 * k * sq[1]
    base_y = size - 2.5 * k
    cy = base_y - ry
    ramp = ["N0", "N1", "N1", "N2"] if not boss else ["N0", "N0", "N1", "N2"]
    c.sphere(size / 2, cy, rx, ry, ramp)
    # flatten the bottom
    for y in range(int(base_y), size):
        for x in range(size):
            c.set(x, y, None) if c.get(x, y) else None
    c.hline(int(size / 2 - rx + 1), int(size / 2 + rx - 1), int(base_y) - 1, "N0")
    # eyes
    ey = int(cy - ry * 0.1)
    if boss:
        for ex in (int(size / 2 - 4), int(size / 2 + 2)):
            c.rect(ex, ey, 3, 3, "WH")
            c.rect(ex + 1, ey + 1, 2, 2, "R1")
            if blink:
                c.rect(ex, ey, 3, 2, "N0")
            c.line(ex - 1, ey - 2, ex + 2, ey - 1, "K") if ex < size / 2 else c.line(ex, ey - 1, ex + 3, ey - 2, "K")
        c.hline(int(size / 2 - 2), int(size / 2 + 2), ey + 5, "K")
        c.set(int(size / 2 - 1), ey + 6, "WH")
        c.set(int(size / 2 + 1), ey + 6, "WH")
    else:
        for ex in (6, 9):
            c.rect(ex, ey, 1, 2, "K")
            c.set(ex, ey, "N0" if blink else "WH")
    # specular highlight
    c.set(int(size / 2 - rx * 0.5), int(cy - ry * 0.55), "WH")
    c.set(int(size / 2 - rx * 0.5) + 1, int(cy - ry * 0.55), "N2")
    c = outline(c)
    if boss:
        # crown of spikes
        crown = Canvas(size, size)
        top = int(cy - ry)
        for j, sx in enumerate((8, 12, 16)):
            h = 4 if j == 1 else 3
            crown.shaded_poly([(sx - 2, top + 2), (sx, top - h), (sx + 2, top + 2)], ["G0", "G1", "G2"], dither=False)
        crown = outline(crown)
        c.blit(crown, 0, 0)
    return c


def slime_corpse(size=16, boss=False):
    c = Canvas(size, size)
    k = size / 16.0
    c.sphere(size / 2, size - 4 * k, 6.5 * k, 2.2 * k, ["N0", "N0", "N1"], dither=True)
    # X eyes
    for ex in (int(size / 2 - 3 * k), int(size / 2 + 2 * k)):
        ey = int(size - 5 * k)
        c.set(ex, ey, "K")
        c.set(ex + 1, ey + 1, "K")
        c.set(ex + 1, ey, "K")
        c.set(ex, ey + 1, "K")
    c = outline(c)
    c.set(int(size / 2 + 7 * k), int(size - 3 * k), "N1")
    c.set(int(size / 2 - 7 * k), int(size - 4 * k), "N1")
    if boss:
        c.set(int(size / 2 + 3), int(size - 8), "G1")
        c.set(int(size / 2 + 4), int(size - 8), "G2")
    return c


def enemy1_sheet():
    move = [slime_frame(i) for i in range(4)]
    idle = [slime_frame(i, idle=True) for i in range(4)]
    return sheet(enemy_rows(move, slime_corpse(), idle), 16, 16)


def miniboss_sheet():
    move = [slime_frame(i, 24, boss=True) for i in range(4)]
    idle = [slime_frame(i, 24, boss=True, idle=True) for i in range(4)]
    return sheet(enemy_rows(move, slime_corpse(24, boss=True), idle), 24, 24)


def bat_frame(i, dead=False, idle=False):
    """Bat; idle hovers in place with short, slow wing beats."""
    c = Canvas(16, 16)
    cy = 7 + ([0, 0, 1, 1] if idle else [0, -1, 0, 1])[i] if not dead else 11
    wing = ([0, 1, 1, 0] if idle else [-3, -1, 1, 2])[i] if not dead else 0   # wing tip height offset
    wing_pts_r = [(9, cy - 1), (14, cy - 2 + wing), (15, cy + 1 + wing // 2), (13, cy + 1), (11, cy + 2)]
    if dead:
        wing_pts_r = [(9, cy), (13, cy + 1), (12, cy + 3), (9, cy + 2)]
    wing_pts_l = [(16 - x, y) for (x, y) in wing_pts_r]
    c.shaded_poly(wing_pts_l, ["P0", "P0", "P1"], dither=False)
    c.shaded_poly(wing_pts_r, ["P0", "P0", "P1"], dither=False, bias=-0.2)
    # wing bones
    if not dead:
        c.line(9, cy, 14, cy - 2 + wing, "P1")
        c.line(7, cy, 2, cy - 2 + wing, "P1")
    c.sphere(8, cy + 0.5, 3.0, 2.8, ["P0", "P0", "P1", "P1"])
    # ears
    c.set(6, cy - 2, "P0")
    c.set(10, cy - 2, "P0")
    c.set(6, cy - 3, "P0") if not dead else None
    c.set(10, cy - 3, "P0") if not dead else None
    if dead:
        c.set(7, cy, "K"); c.set(6, cy - 1, "K"); c.set(9, cy, "K"); c.set(10, cy - 1, "K")
    else:
        c.set(7, cy, "R2")
        c.set(9, cy, "R2")
        c.set(7, cy + 2, "WH")
        c.set(9, cy + 2, "WH")
    c = outline(c)
    return c


def enemy2_sheet():
    move = [bat_frame(i) for i in range(4)]
    idle = [bat_frame(i, idle=True) for i in range(4)]
    return sheet(enemy_rows(move, bat_frame(0, dead=True), idle), 16, 16)


def spitter_frame(i, dead=False, idle=False):
    """Spitter; idle keeps the mouth shut and the bulb breathes, blinking on frame 3."""
    c = Canvas(16, 16)
    # stone base
    c.shaded_poly([(3, 11), (13, 11), (14, 15), (2, 15)], ["Y0", "Y0", "Y1"])
    c.hline(3, 12, 11, "Y1")
    if dead:
        c.sphere(8, 11, 5, 2.4, ["R0", "R0", "R1"])
        c.set(6, 10, "K"); c.set(10, 11, "K")
        return outline(c)
    open_ = 0 if idle else [0, 1, 2, 1][i]
    pulse = ([0, 0.15, 0.3, 0.15] if idle else [0, 0.3, 0.6, 0.3])[i]
    c.sphere(8, 7.5, 5.2 + pulse * 0.4, 4.8, ["R0", "R1", "R1", "R2"])
    # leafy petals at the sides
    c.shaded_poly([(2, 6), (4, 8), (3, 11), (1, 10)], ["N0", "N1"], dither=False)
    c.shaded_poly([(14, 6), (12, 8), (13, 11), (15, 10)], ["N0", "N1"], dither=False)
    # mouth
    mh = 1 if idle else [1, 2, 3, 2][i]
    c.rect(6, 6, 5, mh, "K")
    if open_:
        c.rect(7, 6 + mh // 2, 3, 1, "N2")
        c.set(8, 6 + mh // 2, "WH") if open_ == 2 else None
    c.hline(6, 10, 5, "R0")
    # eyes on top
    eye = "R0" if idle and i == 3 else "G2"
    c.set(6, 4, eye)
    c.set(10, 4, eye)
    c.set(8, 4 - (1 if open_ == 2 else 0), "R2")
    return outline(c)


def enemy3_sheet():
    move = [spitter_frame(i) for i in range(4)]
    idle = [spitter_frame(i, idle=True) for i in range(4)]
    return sheet(enemy_rows(move, spitter_frame(0, dead=True), idle), 16, 16)


def golem_frame(i, dead=False, idle=False):
    """Rock golem; idle stands with both feet down, only the body settles."""
    c = Canvas(24, 24)
    stone = ["C1", "C2", "C3", "C4"]
    if dead:
        for (x, y, r) in [(7, 19, 4), (14, 20, 3.5), (18, 18, 2.5), (11, 16, 3)]:
            c.sphere(x, y, r, r * 0.8, stone)
        c.set(10, 16, "G0")
        c.set(12, 16, "G0")
        return outline(c)
    bob = ([0, 0, 1, 1] if idle else [0, 1, 0, 1])[i]
    step = 0 if idle else [0, 1, 0, -1][i]
    # legs
    c.sphere(8.5 - step, 20.5, 2.6, 2.3, stone)
    c.sphere(15.5 + step, 20.5, 2.6, 2.3, stone)
    # body
    c.sphere(12, 12 + bob, 7.2, 6.6, stone)
    # head boulder
    c.sphere(12, 6 + bob, 4.2, 3.4, stone)
    # arms
    arm = 0 if idle else [0, -1, 0, 1][i]
    c.sphere(4, 13 + bob + arm, 2.8, 3.6, stone)
    c.sphere(20, 13 + bob - arm, 2.8, 3.6, stone, bias=-0.1)
    # moss
    for (x, y) in [(9, 3), (10, 3), (11, 2), (8, 4)]:
        c.set(x, y + bob, "N1")
    c.set(12, 2 + bob, "N2")
    # cracks
    c.line(10, 10 + bob, 12, 13 + bob, "C1")
    c.line(15, 14 + bob, 14, 17 + bob, "C1")
    c = outline(c)
    # glowing eyes
    c.rect(10, 6 + bob, 1, 1, "G2")
    c.rect(13, 6 + bob, 1, 1, "G2")
    c.set(11, 6 + bob, "K")
    c.set(12, 6 + bob, "K")
    # glowing core crack
    c.set(12, 12 + bob, "G1")
    c.set(12, 13 + bob, "G2")
    return c


def golem_sheet():
    move = [golem_frame(i) for i in range(4)]
    idle = [golem_frame(i, idle=True) for i in range(4)]
    return sheet(enemy_rows(move, golem_frame(0, dead=True), idle), 24, 24)


def collector_frame(i, dead=False, idle=False):
    """Collector; idle drifts slowly with the iris narrowed."""
    c = Canvas(20, 20)
    bob = ([0, 0, -1, -1] if idle else [0, -1, 0, 1])[i] if not dead else 0
    cy = 9 + bob
    if dead:
        c.sphere(10, 15, 6, 3, ["P0", "P0", "P1"])
        c.hline(7, 13, 15, "K")
        for x in (4, 16, 8):
            c.set(x, 17, "P0")
        c.set(10, 14, "G0")
        return outline(c)
    # tendrils
    for n, tx in enumerate((5, 8, 12, 15)):
        wave = [0, 1, 0, -1][(i + n) % 4]
        c.line(tx, cy + 4, tx + wave, cy + 8, "P0")
        c.set(tx + wave, cy + 8, "P1")
    # shell
    c.sphere(10, cy, 6.8, 6.0, ["P0", "P0", "P1", "P1"])
    # rim band
    for x in range(4, 17):
        if c.get(x, cy + 3):
            c.set(x, cy + 3, "C1")
    # big eye with yellow iris (the attract core)
    pulse = -1 if idle else [0, 1, 1, 0][i]
    c.circle(10, cy - 0.5, 3.4, "WH")
    c.circle(10, cy - 0.5, 2.2 + pulse * 0.5, "G1")
    c.circle(10, cy - 0.5, 1.2, "K")
    c.set(9, cy - 2, "WH")
    c.set(11, cy - 3, "G2")
    # gold ring on top
    c.hline(8, 12, cy - 6, "G1")
    c = outline(c)
    c.set(10, cy - 7, "G2")
    return c


def collector_sheet():
    move = [collector_frame(i) for i in range(4)]
    idle = [collector_frame(i, idle=True) for i in range(4)]
    return sheet(enemy_rows(move, collector_frame(0, dead=True), idle), 20, 20)


def luminary_frame(mode, i):
    """mode: 'idle', 'attack' or 'dead'."""
    c = Canvas(48, 48)
    cx = 24
    bob = [0, -1, -1, 0][i] if mode != "dead" else 0
    if mode == "dead":
        # collapsed robe and dim crystals
        c.sphere(24, 40, 13, 4.5, ["P0", "P0", "P1"])
        for (x, y, s) in [(16, 36, 3), (30, 35, 4), (24, 33, 3), (35, 40, 2)]:
            c.shaded_poly([(x, y - s * 2), (x + s, y), (x, y + s), (x - s, y)], ["C1", "C2", "C3"], dither=False)
        c.circle(24, 40, 2, "Y0")
        c = outline(c)
        c.set(24, 39, "Y1")
        return c
    atk = mode == "attack"
    cy = 22 + bob
    # halo ring behind
    halo_r = 12 + (i % 2 if not atk else 2)
    for a in range(0, 360, 3):
        x = cx + math.cos(math.radians(a)) * halo_r
        y = cy - 4 + math.sin(math.radians(a)) * halo_r * 0.9
        c.set(x, y, "G1" if (a // 30 + i) % 2 else "G2")
    # robe (bell shape)
    robe = [(cx - 5, cy - 6), (cx + 5, cy - 6), (cx + 11, cy + 16), (cx + 7, cy + 18),
            (cx, cy + 16 + (i % 2)), (cx - 7, cy + 18), (cx - 11, cy + 16)]
    c.shaded_poly(robe, ["P0", "P0", "P1", "P1"], bias=0.05)
    # arms / wings
    if atk:
        spread = [4, 7, 9, 7][i]
        for s in (-1, 1):
            pts = [(cx + s * 5, cy - 3), (cx + s * (12 + spread), cy - 10 - spread // 2),
                   (cx + s * (13 + spread), cy - 7 - spread // 2), (cx + s * 7, cy + 3)]
            c.shaded_poly(pts, ["P0", "P1", "P1"], dither=False)
    else:
        for s in (-1, 1):
            pts = [(cx + s * 5, cy - 3), (cx + s * 13, cy + 4 + (i % 2)), (cx + s * 11, cy + 7), (cx + s * 7, cy + 5)]
            c.shaded_poly(pts, ["P0", "P1", "P1"], dither=False)
    # hood / mask head
    c.sphere(cx, cy - 9, 5.5, 5.0, ["P0", "P0", "P1", "P1"])
    c.sphere(cx + 0.5, cy - 8, 3.4, 3.2, ["C3", "Y1", "Y2", "WH"])
    eye = "B2" if not atk else "WH"
    c.rect(cx - 2, cy - 9, 1, 2, "K")
    c.rect(cx + 2, cy - 9, 1, 2, "K")
    c.set(cx - 2, cy - 9, eye)
    c.set(cx + 2, cy - 9, eye)
    # chest core
    core_r = 3.6 + (1.2 if atk else 0.5 * (i % 2))
    c.sphere(cx, cy + 3, core_r, core_r, ["G1", "G2", "WH", "WH"], dither=False)
    # orbiting crystal shards
    for n in range(4):
        ang = math.radians(n * 90 + i * 22.5 + 45)
        dist = 17 if not atk else 19 + i % 2
        sx = cx + math.cos(ang) * dist
        sy = cy + 2 + math.sin(ang) * dist * 0.55
        s = 2.6
        c.shaded_poly([(sx, sy - s * 1.7), (sx + s, sy), (sx, sy + s * 1.3), (sx - s, sy)],
                      ["B0", "B1", "B2", "WH"], dither=False)
    c = outline(c)
    c = glow(c, "G2", 3.0 if not atk else 4.5, 110 if not atk else 160, only_from=["G2", "WH"])
    c = glow(c, "B2", 2.0, 90, only_from=["B2"])
    if atk:
        # radiant rays from the core
        for n in range(8):
            ang = math.radians(n * 45 + i * 11)
            for d in range(7, 11 + i):
                x = cx + math.cos(ang) * d
                y = cy + 3 + math.sin(ang) * d
                if c.get(x, y) is None or c.get(x, y)[3] < 200:
                    c.set(x, y, "G2", 200 - (d - 7) * 30)
    return c


def luminary_sheet():
    idle = [luminary_frame("idle", i) for i in range(4)]
    attack = [luminary_frame("attack", i) for i in range(4)]
    hurt = [flash(idle[0], "WH", "Y2", "Y1"), flash(idle[0], "R2", "R1", "R0")]
    dead = [luminary_frame("dead", 0)]
    return sheet([idle, attack, hurt, dead], 48, 48)


# ==========================================================================
# Hazards, projectiles and props
# ==========================================================================
def projectiles_sheet():
    rows = []
    for ramp, core in ((["N0", "N1", "N2"], "N2"), (["P0", "P1", "P1"], "WH"), (["G0", "G1", "G2"], "WH")):
        row = []
        for f in range(2):
            c = Canvas(8, 8)
            r = 2.6
            if ramp[0] == "N0":
                # spit: a droplet stretched along the flight direction (right)
                c.sphere(4.3, 4, 2.4 if f == 0 else 2.7, 2.1 if f == 0 else 1.8, ramp, dither=False)
                c.set(1, 4, "N1")
            else:
                c.sphere(4, 4, r, r, ramp, dither=False)
            c.set(3, 3, core)
            c = outline(c)
            if ramp[0] != "N0" and f == 1:
                c.set(3, 3, ramp[1])
                c.set(4, 5, core)   # the glint travels round: reads as spin
            row.append(c)
        rows.append(row)
    return sheet(rows, 8, 8)


def laser_sheet():
    frames = []
    for f in range(4):
        c = Canvas(8, 8)
        width = [2, 3, 2, 1][f]
        y0 = 4 - (width + 1) // 2
        for x in range(8):
            c.set(x, y0 - 2, "B0", 110)
            c.set(x, y0 - 1, "B1")
            for y in range(y0, y0 + width):
                c.set(x, y, "WH" if (x + f) % 5 else "B2")
            c.set(x, y0 + width, "B1")
            c.set(x, y0 + width + 1, "B0", 110)
        # flickering sparks above/below the beam
        rng = random.Random(700 + f)
        for _ in range(2):
            x = rng.randint(0, 7)
            y = rng.choice([y0 - 3, y0 + width + 2])
            c.set(x, y, "B2", 170)
        frames.append(c)
    return sheet([frames], 8, 8)


def spikeball_sheet():
    frames = []
    for f in range(2):
        c = Canvas(16, 16)
        for n in range(8):
            ang = math.radians(n * 45 + f * 22.5)
            tip = (8 + math.cos(ang) * 7.6, 8 + math.sin(ang) * 7.6)
            l = (8 + math.cos(ang - 0.32) * 3.6, 8 + math.sin(ang - 0.32) * 3.6)
            r = (8 + math.cos(ang + 0.32) * 3.6, 8 + math.sin(ang + 0.32) * 3.6)
            c.shaded_poly([l, tip, r], ["Y0", "Y1", "Y2"], dither=False)
        c.sphere(8, 8, 4.0, 4.0, ["C1", "Y0", "Y1", "Y2"])
        c.set(6, 6, "WH")
        c = outline(c)
        frames.append(c)
    return sheet([frames], 16, 16)


def forcefield_sheet():
    """Tileable translucent barrier: repeats seamlessly in both directions.

    A diamond lattice of light over a faint cyan wash; a bright band
    scrolls down by 4 px each frame (16 px per cycle) so it shimmers."""
    frames = []
    for f in range(4):
        c = Canvas(16, 16)
        c.wrap = True
        for y in range(16):
            for x in range(16):
                band = 0.5 + 0.5 * math.cos((y - f * 4) * math.pi / 8)
                lattice = (x + y) % 8 == 0 or (x - y) % 8 == 0
                if lattice:
                    c.set(x, y, "B2" if band > 0.5 else "B1", int(120 + 100 * band))
                else:
                    c.set(x, y, "B1", int(50 + 50 * band))
        # node sparkles where the lattice lines cross
        for (x, y) in ((0, 0), (4, 4), (8, 0), (12, 4), (0, 8), (4, 12), (8, 8), (12, 12)):
            if (y - f * 4) % 16 in (0, 4, 12):
                c.set(x, y, "WH", 220)
        frames.append(c)
    return sheet([frames], 16, 16)


def key_sprite():
    c = Canvas(8, 8)
    c.circle(2.5, 3.5, 1.9, "G1")
    c.set(2, 3, None)
    c.hline(4, 6, 3, "G1")
    c.set(5, 4, "G1")
    c.set(6, 4, "G1")
    c.set(1, 2, "G2")
    c.set(2, 2, "G2")
    c.hline(4, 6, 3, "G2")
    c.set(3, 5, "G0")
    c.set(2, 5, "G0")
    c = outline(c)
    c.set(2, 3, "K")
    return c


def lock_sheet():
    frames = []
    for state in ("closed", "open"):
        c = Canvas(16, 16)
        # stone frame
        c.shaded_poly([(1, 1), (15, 1), (15, 15), (1, 15)], ["C1", "C2", "C3"])
        c.rect(3, 3, 10, 12, "K")
        if state == "closed":
            for x in (4, 7, 10):
                c.rect(x, 3, 2, 12, "Y0")
                c.vline(x, 3, 14, "Y1")
            c.hline(3, 12, 8, "Y0")
            # enemy skull lock plate
            c.rect(6, 6, 4, 4, "R0")
            c.rect(6, 6, 4, 3, "R1")
            c.set(6, 7, "K")
            c.set(9, 7, "K")
            c.set(7, 9, "R2")
            c.set(8, 9, "R2")
        else:
            # bars retracted into the top, only stubs visible
            for x in (4, 7, 10):
                c.rect(x, 3, 2, 2, "Y0")
                c.set(x, 3, "Y1")
            c.rect(3, 13, 10, 2, "F0")
            c.set(7, 10, "C0")
        c.hline(1, 14, 1, "C4")
        frames.append(outline(c))
    return sheet([frames], 16, 16)


def npc_sheet():
    frames = []
    for f in range(2):
        c = Canvas(16, 16)
        b = f  # breathing bob
        # staff (behind, in front hand)
        c.vline(12, 3, 14, "W1")
        c.vline(13, 4, 13, "W0")
        c.circle(12.5, 3, 1.5, "G1")
        c.set(12, 2, "G2")
        # robe
        c.shaded_poly([(5, 6 + b), (10, 6 + b), (11, 14), (3, 14)], ["W0", "W0", "W1", "W2"])
        # hood
        c.sphere(7.5, 5.5 + b, 3.6, 3.2, ["W0", "W1", "W1", "W2"])
        # face in shadow, with a long white beard
        c.rect(8, 5 + b, 3, 2, "S0")
        c.set(10, 5 + b, "K")
        c.set(9, 5 + b, "S1")
        c.rect(8, 7 + b, 3, 3, "Y2")
        c.set(9, 10 + b, "Y1")
        c.set(10, 9 + b, "Y1")
        # hand on staff
        c.set(11, 9, "S1")
        c.hline(4, 10, 14, "W0")
        c = outline(c)
        c = glow(c, "G2", 1.5, 90, only_from=["G2"])
        frames.append(c)
    return sheet([frames], 16, 16)


def particles_sheet():
    """4x4 particle bits (no outline: they are too small)."""
    frames = []
    designs = [
        # spark: white cross
        {(1, 0): "G2", (0, 1): "G2", (1, 1): "WH", (2, 1): "G2", (1, 2): "G2", (2, 2): "G1"},
        # dust puff
        {(1, 1): "Y1", (2, 1): "Y1", (1, 2): "Y0", (2, 2): "Y0", (0, 2): "Y0", (3, 1): "Y0"},
        # ember
        {(1, 1): "G2", (2, 1): "R2", (1, 2): "R1", (2, 2): "R1", (1, 0): "R1"},
        # glint: cyan diamond
        {(1, 0): "B1", (0, 1): "B1", (1, 1): "WH", (2, 1): "B2", (1, 2): "B2", (1, 3): "B1", (3, 1): "B1"},
        # heart bit
        {(0, 1): "R2", (1, 1): "R1", (2, 1): "R1", (1, 2): "R1", (0, 0): "R1", (2, 0): "R1"},
        # slime droplet
        {(1, 0): "N2", (1, 1): "N1", (2, 1): "N1", (1, 2): "N0", (2, 2): "N1"},
        # magic mote (purple)
        {(1, 1): "P1", (2, 1): "WH", (1, 2): "P0", (2, 2): "P1", (0, 1): "P0"},
        # stone chip
        {(1, 1): "C4", (2, 1): "C3", (1, 2): "C2", (2, 2): "C2", (0, 2): "C2"},
    ]
    for d in designs:
        c = Canvas(4, 4)
        for (x, y), cc in d.items():
            c.set(x, y, cc)
        frames.append(c)
    return sheet([frames], 4, 4)


# ==========================================================================
# UI
# ==========================================================================
def stone_box(c, x, y, w, h, fill, light, dark, rim=None):
    """A bevelled stone rectangle with a dark outline and cut corners."""
    c.rect(x, y, w, h, "K")
    c.rect(x + 1, y + 1, w - 2, h - 2, fill)
    c.hline(x + 1, x + w - 2, y + 1, light)
    c.vline(x + 1, y + 1, y + h - 2, light)
    c.hline(x + 1, x + w - 2, y + h - 2, dark)
    c.vline(x + w - 2, y + 2, y + h - 2, dark)
    if rim:
        c.hline(x + 2, x + w - 3, y + 2, rim)
        c.hline(x + 2, x + w - 3, y + h - 3, rim)
        c.vline(x + 2, y + 2, y + h - 3, rim)
        c.vline(x + w - 3, y + 2, y + h - 3, rim)
    for (cx, cy) in [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)]:
        c.set(cx, cy, None)


def ui_button_sheet():
    frames = []
    for state in ("normal", "highlight", "pressed"):
        c = Canvas(96, 20)
        if state == "normal":
            stone_box(c, 0, 0, 96, 20, "C2", "C3", "C1")
            c.hline(2, 93, 17, "C1")
        elif state == "highlight":
            stone_box(c, 0, 0, 96, 20, "C3", "C4", "C2", rim="G1")
            c.set(4, 4, "G2"); c.set(91, 4, "G2"); c.set(4, 15, "G2"); c.set(91, 15, "G2")
        else:
            stone_box(c, 0, 1, 96, 19, "C1", "C0", "C2")
            c.hline(2, 93, 3, "C1")
        # chiselled notches on both ends
        if state != "pressed":
            for yy in (7, 12):
                c.set(5, yy, "C1" if state == "normal" else "C2")
                c.set(90, yy, "C1" if state == "normal" else "C2")
        frames.append(c)
    return sheet([frames], 96, 20)


def ui_panel():
    c = Canvas(160, 120)
    c.rect(0, 0, 160, 120, "K")
    c.rect(1, 1, 158, 118, "C3")
    c.rect(2, 2, 156, 116, "C2")
    c.rect(4, 4, 152, 112, "C1")
    c.rect(5, 5, 150, 110, "K")
    c.rect(6, 6, 148, 108, "C0")
    # bottom/right edges of the bevel a touch darker
    c.hline(2, 157, 117, "C1")
    c.vline(158, 2, 117, "C1")
    c.hline(1, 158, 118, "C1")
    c.vline(158, 1, 118, "C1")
    # rounded outer corners
    for (x, y) in [(0, 0), (159, 0), (0, 119), (159, 119)]:
        c.set(x, y, None)
    for (x, y) in [(1, 1), (158, 1), (1, 118), (158, 118)]:
        c.set(x, y, "K")
    # gold rivets inside the 6x6 corners
    for (x, y) in [(2, 2), (156, 2), (2, 116), (156, 116)]:
        c.rect(x, y, 2, 2, "G1")
        c.set(x, y, "G2")
    return c


def ui_cursor():
    c = Canvas(8, 8)
    c.shaded_poly([(1, 0.5), (7, 4), (1, 7.5)], ["G0", "G1", "G2"], dither=False)
    c = outline(c)
    c.set(2, 3, "WH")
    return c


def round_button(size, icon_fn):
    c = Canvas(size, size)
    r = size / 2 - 1
    c.circle(size / 2, size / 2, r, "K")
    c.sphere(size / 2, size / 2, r - 1, r - 1, ["C1", "C2", "C2", "C3"], bias=0.05)
    c.circle(size / 2, size / 2, r - 3.5, "C1")
    c.sphere(size / 2, size / 2 + 0.5, r - 4.5, r - 4.5, ["C1", "C2", "C2"], bias=-0.15)
    icon_fn(c)
    return c


def ui_attack():
    def icon(c):
        ic = Canvas(32, 32)
        # diagonal sword, blade to the top-right
        for t in range(0, 12):
            ic.set(10 + t, 21 - t, "Y2")
            ic.set(11 + t, 21 - t, "Y1")
        ic.set(22, 9, "WH")
        ic.line(7, 17, 13, 23, "G1")
        ic.line(6, 25, 9, 22, "W1")
        ic.set(5, 26, "G2")
        c.blit(outline(ic), 0, 0)
    return round_button(32, icon)


def ui_roll():
    def icon(c):
        ic = Canvas(32, 32)
        # circular arrow (tumble)
        for a in range(40, 330, 4):
            ang = math.radians(a)
            for rr in (6.0, 7.0):
                ic.set(16 + math.cos(ang) * rr, 16 + math.sin(ang) * rr, "B2" if rr == 6.0 else "B1")
        ang = math.radians(40)
        tx, ty = 16 + math.cos(ang) * 6.5, 16 + math.sin(ang) * 6.5
        ic.poly([(tx - 4, ty - 1), (tx + 3, ty - 1), (tx - 0.5, ty + 4)], "B2")
        ic.circle(16, 16, 2, "B1")
        c.blit(outline(ic), 0, 0)
    return round_button(32, icon)


def ui_pause():
    c = Canvas(16, 16)
    stone_box(c, 0, 0, 16, 16, "C2", "C3", "C1")
    c.rect(4, 4, 3, 8, "Y2")
    c.rect(9, 4, 3, 8, "Y2")
    c.vline(6, 4, 11, "Y1")
    c.vline(11, 4, 11, "Y1")
    return c


def ui_joystick_base():
    c = Canvas(64, 64)
    c.circle(32, 32, 31, "K")
    c.fill(lambda px, py: math.hypot(px - 32, py - 32) <= 30,
           lambda x, y: col("C0", 150))
    for a in range(0, 360, 1):
        ang = math.radians(a)
        for rr, cc in ((30.0, "C3"), (29.0, "C2")):
            c.set(32 + math.cos(ang) * rr, 32 + math.sin(ang) * rr, cc, 230)
    c.fill(lambda px, py: 12 <= math.hypot(px - 32, py - 32) <= 13,
           lambda x, y: col("C2", 120))
    # direction arrows
    for (dx, dy) in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        tip = (32 + dx * 26, 32 + dy * 26)
        base = (32 + dx * 21, 32 + dy * 21)
        px, py = -dy, dx
        pts = [tip, (base[0] + px * 4, base[1] + py * 4), (base[0] - px * 4, base[1] - py * 4)]
        c.poly(pts, "Y1")
    return c


def ui_joystick_knob():
    c = Canvas(32, 32)
    c.circle(16, 16, 15, "K")
    c.sphere(16, 16, 14, 14, ["C1", "C2", "C3", "C4", "Y1"])
    c.circle(16, 16, 6, "C1")
    c.sphere(16, 16, 5, 5, ["B0", "B1", "B2", "WH"], dither=False)
    return c


def ui_slider_track():
    c = Canvas(80, 8)
    c.rect(1, 1, 78, 6, "K")
    c.rect(2, 2, 76, 4, "C0")
    c.hline(2, 77, 5, "C2")
    c.hline(2, 77, 2, "K")
    for x in (1, 78):
        c.set(x, 1, None)
        c.set(x, 6, None)
    c.hline(2, 77, 0, None)
    c.hline(2, 77, 7, None)
    return outline(c, "C1")


def ui_slider_knob():
    c = Canvas(8, 12)
    c.shaded_poly([(1, 1), (7, 1), (7, 11), (1, 11)], ["G0", "G1", "G1", "G2"])
    c.hline(2, 5, 5, "G0")
    c.hline(2, 5, 7, "G0")
    c.set(1, 1, None); c.set(6, 1, None); c.set(1, 10, None); c.set(6, 10, None)
    c = outline(c)
    c.set(2, 2, "WH")
    return c


def ui_toggle_sheet():
    frames = []
    for on in (False, True):
        c = Canvas(12, 12)
        stone_box(c, 0, 0, 12, 12, "C2", "C3", "C1")
        c.rect(3, 3, 6, 6, "K")
        if on:
            c.sphere(6, 6, 3, 3, ["G0", "G1", "G2", "WH"], dither=False)
        else:
            c.rect(3, 3, 6, 6, "C0")
            c.hline(3, 8, 3, "K")
        frames.append(c)
    return sheet([frames], 12, 12)


FONT = {  # 7x7 blocky letters with 2-wide vertical strokes
    "D": ["11111..", "11..11.", "11...11", "11...11", "11...11", "11..11.", "11111.."],
    "E": ["1111111", "11.....", "11.....", "111111.", "11.....", "11.....", "1111111"],
    "P": ["111111.", "11...11", "11...11", "111111.", "11.....", "11.....", "11....."],
    "C": [".111111", "11.....", "11.....", "11.....", "11.....", "11.....", ".111111"],
    "A": ["..111..", ".11.11.", "11...11", "11...11", "1111111", "11...11", "11...11"],
    "V": ["11...11", "11...11", "11...11", "11...11", ".11.11.", ".11.11.", "..111.."],
}


def ui_title():
    w, h = 160, 40
    text = "DEEPCAVE"
    sx, sy = 2, 3
    gap = 3
    total = len(text) * 7 * sx + (len(text) - 1) * gap
    ox = (w - total) // 2
    oy = (h - 7 * sy) // 2 - 1
    letters = Canvas(w, h)
    for n, ch in enumerate(text):
        lx = ox + n * (7 * sx + gap)
        for j, row in enumerate(FONT[ch]):
            for i, v in enumerate(row):
                if v == "1":
                    letters.rect(lx + i * sx, oy + j * sy, sx, sy, "G1")
    # vertical gold gradient with a bright top lip
    def grad(p, x, y):
        t = 1 - (y - oy) / (7.0 * sy)
        return col(ramp_pick(["G0", "G1", "G1", "G2"], t, x, y))
    letters.recolour(grad)
    for y in range(h):
        for x in range(w):
            if letters.solid(x, y) and not letters.solid(x, y - 1):
                letters.set(x, y, "WH" if y < oy + 2 else "G2")
            elif letters.solid(x, y) and not letters.solid(x, y + 1):
                letters.set(x, y, "W0")
    # chunky drop shadow + outline + cyan cave glow
    base = Canvas(w, h)
    shadow = outline(letters, "K", diag=True)
    for y in range(h):
        for x in range(w):
            if shadow.solid(x, y):
                base.set(x + 1, y + 2, "C1")
    base.blit(outline(letters, "K", diag=True), 0, 0)
    base = glow(base, "B1", 3.2, 120)
    return base


def white():
    c = Canvas(4, 4)
    c.rect(0, 0, 4, 4, "WH")
    return c


# ==========================================================================
# Tiles
# ==========================================================================
TILE_DEFS = [
    # id: (name, kind, solid)
    ("floor_a", "floor", False), ("floor_b", "floor", False), ("floor_c", "floor", False),
    ("floor_d", "floor", False), ("floor_pebbles", "floor", False), ("floor_cracks", "floor", False),
    ("floor_moss", "floor", False), ("floor_shadow", "floor", False),
    ("wall_top", "wall", True), ("wall_face", "wall", True), ("wall_face_cracked", "wall", True),
    ("wall_face_crystal", "wall", True), ("wall_face_torch", "wall", True), ("door", "door", False),
    ("stairs", "stairs", False), ("void", "void", True),
    ("wall_edge_n", "wall", True), ("wall_edge_e", "wall", True), ("wall_edge_s", "wall", True),
    ("wall_edge_w", "wall", True), ("water", "water", True), ("pit", "pit", True),
    ("floor_rune", "floor", False), ("wall_face_moss", "wall", True),
    ("wall_outer_nw", "wall", True), ("wall_outer_ne", "wall", True), ("wall_outer_sw", "wall", True),
    ("wall_outer_se", "wall", True), ("wall_inner_nw", "wall", True), ("wall_inner_ne", "wall", True),
    ("wall_inner_sw", "wall", True), ("wall_inner_se", "wall", True),
    ("opening_s", "door", False), ("opening_e", "door", False), ("opening_w", "door", False),
    ("water_edge_n", "water", True), ("floor_bones", "floor", False), ("floor_puddle", "floor", False),
    ("floor_shadow_w", "floor", False), ("floor_shadow_nw", "floor", False),
]


def tile():
    c = Canvas(16, 16)
    c.wrap = True
    return c


def floor_base(seed, speck=0.10, light=0.06):
    c = tile()
    rng = random.Random(seed)
    c.rect(0, 0, 16, 16, "F1")
    for y in range(16):
        for x in range(16):
            r = rng.random()
            if r < speck:
                c.set(x, y, "F0")
            elif r < speck + light:
                c.set(x, y, "F2")
    return c


def stone_slab_seams(c, rng):
    # faint seams between worn stone slabs (wrap around the tile)
    y = rng.randint(3, 12)
    for x in range(16):
        c.set(x, y, "F0")
        if rng.random() < 0.5:
            c.set(x, y + 1, "F2")
    x = rng.randint(2, 13)
    for yy in range(y + 1, y + 17):
        if (yy % 16) == y:
            break
        c.set(x, yy, "F0")
        c.set(x + 1, yy, "F2") if rng.random() < 0.4 else None


def floor_tile(variant):
    rng = random.Random(100 + variant)
    c = floor_base(100 + variant, speck=[0.10, 0.08, 0.12, 0.14][variant], light=[0.06, 0.08, 0.05, 0.04][variant])
    if variant == 1:
        stone_slab_seams(c, rng)
    if variant == 2:
        for _ in range(2):
            x, y = rng.randint(0, 15), rng.randint(0, 15)
            for dx, dy in [(0, 0), (1, 0), (0, 1), (1, 1), (2, 1)]:
                c.set(x + dx, y + dy, "F2")
    if variant == 3:
        for _ in range(3):
            x, y = rng.randint(0, 15), rng.randint(0, 15)
            c.set(x, y, "F0")
            c.set(x + 1, y, "F0")
    return c


def pebble(c, x, y, big=False):
    c.set(x, y, "F3")
    c.set(x + 1, y, "F2")
    c.set(x, y + 1, "F2")
    c.set(x + 1, y + 1, "F0")
    if big:
        c.set(x + 2, y, "F2")
        c.set(x + 2, y + 1, "F0")
        c.set(x - 1, y + 1, "F2")
    c.set(x, y + 2, "F0")


def tile_floor_pebbles():
    c = floor_tile(0)
    for (x, y, big) in [(3, 3, True), (11, 5, False), (6, 10, False), (12, 12, True), (1, 13, False)]:
        pebble(c, x, y, big)
    return c


def tile_floor_cracks():
    c = floor_tile(3)
    path = [(4, 4), (5, 6), (7, 7), (8, 9), (10, 10), (11, 12)]
    for a, b in zip(path, path[1:]):
        c.line(a[0], a[1], b[0], b[1], "K")
    c.line(7, 7, 5, 9, "F0")
    c.line(8, 9, 11, 8, "F0")
    for (x, y) in path:
        c.set(x + 1, y, "F2")
    return c


def tile_floor_moss():
    c = floor_tile(2)
    rng = random.Random(31)
    for (cx, cy) in ((4, 5), (10, 10), (12, 3)):
        for _ in range(7):
            x, y = cx + rng.randint(-2, 2), cy + rng.randint(-1, 1)
            c.set(x, y, "N0")
        c.set(cx, cy - 1, "N1")
        c.set(cx + 1, cy - 1, "N1")
    return c


def tint(c, colour, amount):
    """Mix every pixel of a tile towards colour by amount(x, y) (0 keeps it)."""
    for y in range(16):
        for x in range(16):
            t = amount(x, y)
            if t > 0:
                c.set(x, y, mix(c.get(x, y), colour, t))
    return c


def shade_under_north_wall(y):
    return 0.55 if y < 5 else 0.35 if y < 11 else 0.2


def shade_beside_west_wall(x):
    return 0.5 if x < 4 else 0.3 if x < 9 else 0.12


def tile_floor_shadow():
    return tint(floor_tile(1), "C0", lambda x, y: shade_under_north_wall(y))


def tile_floor_rune():
    c = floor_tile(0)
    ring = [(x, y) for y in range(16) for x in range(16)
            if 4.5 <= math.hypot(x + 0.5 - 8, y + 0.5 - 8) <= 5.5]
    for (x, y) in ring:
        c.set(x, y, "F2" if (x + y) % 3 else "G0")
    for (x, y) in [(8, 5), (8, 6), (7, 7), (9, 7), (8, 8), (8, 9), (6, 10), (10, 10), (8, 10)]:
        c.set(x, y, "G0")
    c.set(8, 8, "G1")
    return c


def rock_texture(seed, base="C1", dark="C0", light="C2", density=0.18):
    c = tile()
    rng = random.Random(seed)
    c.rect(0, 0, 16, 16, base)
    # blobby rocky texture: clusters of light with dark undersides
    for _ in range(9):
        x, y = rng.randint(0, 15), rng.randint(0, 15)
        w = rng.randint(2, 4)
        for dx in range(w):
            c.set(x + dx, y, light)
            c.set(x + dx, y + 1, base)
            c.set(x + dx, y + 2, dark) if rng.random() < 0.7 else None
    for y in range(16):
        for x in range(16):
            if rng.random() < density * 0.3:
                c.set(x, y, dark)
    return c


def tile_wall_top():
    return rock_texture(200)


def tile_wall_face(seed=300):
    c = tile()
    rng = random.Random(seed)
    # horizontal strata of cave rock, lit from above
    bands = ["C3", "C2", "C2", "C3", "C2", "C2", "C2", "C1", "C2", "C2", "C1", "C1", "C2", "C1", "C1", "C0"]
    for y in range(16):
        for x in range(16):
            c.set(x, y, bands[y])
    # block joints
    for y, off in ((4, rng.randint(0, 7)), (9, rng.randint(0, 7)), (13, rng.randint(0, 7))):
        c.hline(0, 15, y, "C1")
        for x in range(off, 16 + off, 8):
            c.vline(x, y - 3 if y > 4 else 0, y, "C1")
    for _ in range(14):
        x, y = rng.randint(0, 15), rng.randint(1, 14)
        c.set(x, y, "C3" if rng.random() < 0.5 else "C1")
    c.hline(0, 15, 0, "C4")
    c.hline(0, 15, 15, "K")
    return c


def tile_wall_face_cracked():
    c = tile_wall_face(301)
    path = [(5, 0), (6, 3), (5, 6), (7, 9), (6, 12), (8, 15)]
    for a, b in zip(path, path[1:]):
        c.line(a[0], a[1], b[0], b[1], "K")
    c.line(6, 3, 9, 5, "K")
    c.line(7, 9, 10, 10, "C0")
    for (x, y) in path[1:-1]:
        c.set(x + 1, y, "C3")
    return c


def tile_wall_face_crystal():
    c = tile_wall_face(302)
    for (x, y, h) in [(5, 6, 6), (8, 4, 8), (11, 7, 5)]:
        pts = [(x, y), (x + 1.5, y - h * 0.3), (x + 3, y), (x + 3, y + h * 0.5), (x, y + h * 0.5)]
        for yy in range(int(y - h * 0.3), int(y + h * 0.5) + 1):
            for xx in range(x, x + 3):
                if in_poly(pts, xx + 0.5, yy + 0.5):
                    c.set(xx, yy, "B2" if xx == x else "B1" if xx == x + 1 else "B0")
    c.set(9, 4, "WH")
    c.set(5, 7, "WH")
    return c


def tile_wall_face_torch():
    c = tile_wall_face(303)
    # warm light wash
    tint(c, "G1", lambda x, y: 0.35 * (1 - math.hypot(x - 8, y - 4) / 8))
    # iron bracket and wooden handle
    c.rect(7, 9, 3, 1, "Y0")
    c.rect(7, 6, 2, 4, "W0")
    c.set(8, 6, "W1")
    c.set(7, 10, "K")
    c.set(9, 10, "K")
    # flame
    c.template(6, 1, [
        "..1..",
        ".121.",
        "12321",
        "12321",
        ".122.",
    ], {"1": "R1", "2": "G1", "3": "G2"})
    c.set(8, 3, "WH")
    return c


def tile_wall_face_moss():
    c = tile_wall_face(304)
    rng = random.Random(305)
    for x in range(16):
        if rng.random() < 0.75:
            h = rng.randint(1, 6)
            for y in range(h):
                c.set(x, y, "N0" if y < h - 1 else "N1")
    return c


def tile_door():
    c = tile_wall_face(306)
    # open dark passage with a stone arch
    c.fill(lambda px, py: (py > 6 and 3 <= px <= 13) or math.hypot(px - 8, py - 7) <= 5.2,
           lambda x, y: "K", (0, 0, 16, 16))
    for a in range(180, 361, 6):
        ang = math.radians(a)
        c.set(8 + math.cos(ang) * 5.6 - 0.5, 7 + math.sin(ang) * 5.6, "C4")
    c.vline(2, 7, 15, "C4")
    c.vline(13, 7, 15, "C3")
    # faint depth gradient inside the passage
    for y in range(9, 16):
        c.hline(4, 12, y, "C0" if y > 12 else "K")
    c.hline(4, 12, 15, "F0")
    return c


def tile_stairs():
    c = tile()
    c.rect(0, 0, 16, 16, "C0")
    steps = [("F3", "F2"), ("F2", "F1"), ("F1", "F0"), ("F0", "C1")]
    for n, (top, face) in enumerate(steps):
        y = n * 4
        inset = n
        c.hline(inset, 15 - inset, y, top)
        c.rect(inset, y + 1, 16 - 2 * inset, 2, face)
        c.hline(inset, 15 - inset, y + 3, "K")
    # side walls of the stair well
    for y in range(16):
        c.set(y // 4 - 1, y, "C2")
        c.set(16 - y // 4, y, "C1")
    return c


def tile_void():
    c = tile()
    c.rect(0, 0, 16, 16, "K")
    rng = random.Random(400)
    for _ in range(5):
        c.set(rng.randint(0, 15), rng.randint(0, 15), "C0")
    return c


def tile_water():
    c = tile()
    c.rect(0, 0, 16, 16, "B0")
    rng = random.Random(500)
    for y in range(16):
        for x in range(16):
            v = math.sin((x * 0.8 + y * 2.1)) + math.sin(x * 0.4 - y * 0.9)
            if v > 1.3:
                c.set(x, y, "B1")
            elif v < -1.4:
                c.set(x, y, "C1")
    for _ in range(4):
        x, y = rng.randint(0, 14), rng.randint(0, 15)
        c.hline(x, x + 1, y, "B2")
    return c


def tile_pit():
    c = tile()
    c.rect(0, 0, 16, 16, "K")
    rng = random.Random(600)
    for y in range(0, 6):
        for x in range(16):
            if rng.random() < 0.7 - y * 0.12:
                c.set(x, y, "C0" if y > 1 else "C1")
    return c


def wall_with_rims(n=False, e=False, s=False, w=False, corners=(), seed=200):
    """Wall top with a light rim on every side that touches floor.

    corners: any of 'nw', 'ne', 'sw', 'se' for inner (diagonal) corners."""
    c = rock_texture(seed)
    c.wrap = False

    def rim_h(y, inner_y):
        c.hline(0, 15, y, "K")
        c.hline(0, 15, inner_y, "C3")

    def rim_v(x, inner_x):
        c.vline(x, 0, 15, "K")
        c.vline(inner_x, 0, 15, "C3")
    if n:
        rim_h(0, 1)
        c.hline(0, 15, 2, "C2")
    if s:
        rim_h(15, 14)
        c.hline(0, 15, 13, "C2")
    if w:
        rim_v(0, 1)
    if e:
        rim_v(15, 14)
    # re-cut the outer corner pixels so rims meet cleanly
    if n and w:
        c.set(1, 1, "K"); c.set(2, 1, "C3"); c.set(1, 2, "C3")
    if n and e:
        c.set(14, 1, "K"); c.set(13, 1, "C3"); c.set(14, 2, "C3")
    if s and w:
        c.set(1, 14, "K"); c.set(2, 14, "C3"); c.set(1, 13, "C3")
    if s and e:
        c.set(14, 14, "K"); c.set(13, 14, "C3"); c.set(14, 13, "C3")
    for cn in corners:
        x = 0 if "w" in cn else 13
        y = 0 if "n" in cn else 13
        dx = 1 if "w" in cn else -1
        dy = 1 if "n" in cn else -1
        kx, ky = (0 if "w" in cn else 15), (0 if "n" in cn else 15)
        c.rect(x, y, 3, 3, "C1")
        c.set(kx, ky, "K")
        c.set(kx + dx, ky, "K"); c.set(kx, ky + dy, "K")
        c.set(kx + dx, ky + dy, "C3")
        c.set(kx + 2 * dx, ky, "C3"); c.set(kx, ky + 2 * dy, "C3")
    return c


def tileset():
    makers = {
        "floor_a": lambda: floor_tile(0), "floor_b": lambda: floor_tile(1),
        "floor_c": lambda: floor_tile(2), "floor_d": lambda: floor_tile(3),
        "floor_pebbles": tile_floor_pebbles, "floor_cracks": tile_floor_cracks,
        "floor_moss": tile_floor_moss, "floor_shadow": tile_floor_shadow,
        "wall_top": tile_wall_top, "wall_face": tile_wall_face,
        "wall_face_cracked": tile_wall_face_cracked, "wall_face_crystal": tile_wall_face_crystal,
        "wall_face_torch": tile_wall_face_torch, "door": tile_door, "stairs": tile_stairs,
        "void": tile_void,
        "wall_edge_n": lambda: wall_with_rims(n=True), "wall_edge_e": lambda: wall_with_rims(e=True),
        "wall_edge_s": lambda: wall_with_rims(s=True), "wall_edge_w": lambda: wall_with_rims(w=True),
        "water": tile_water, "pit": tile_pit, "floor_rune": tile_floor_rune,
        "wall_face_moss": tile_wall_face_moss,
        "wall_outer_nw": lambda: wall_with_rims(n=True, w=True),
        "wall_outer_ne": lambda: wall_with_rims(n=True, e=True),
        "wall_outer_sw": lambda: wall_with_rims(s=True, w=True),
        "wall_outer_se": lambda: wall_with_rims(s=True, e=True),
        "wall_inner_nw": lambda: wall_with_rims(corners=("nw",)),
        "wall_inner_ne": lambda: wall_with_rims(corners=("ne",)),
        "wall_inner_sw": lambda: wall_with_rims(corners=("sw",)),
        "wall_inner_se": lambda: wall_with_rims(corners=("se",)),
    }
    makers.update(EXTRA_TILE_MAKERS)
    tiles = [makers[name]() for (name, _, _) in TILE_DEFS]
    cols = 8
    rows = [tiles[i:i + cols] for i in range(0, len(tiles), cols)]
    return sheet(rows, 16, 16, cols)


def tileset_json(img):
    tiles = []
    for i, (name, kind, solid) in enumerate(TILE_DEFS):
        tiles.append({
            "id": i,
            "properties": [
                {"name": "kind", "type": "string", "value": kind},
                {"name": "name", "type": "string", "value": name},
                {"name": "solid", "type": "bool", "value": solid},
            ],
        })
    return {
        "type": "tileset",
        "tiledversion": "1.10",
        "version": "1.10",
        "name": "cave",
        "image": "cave.png",
        "imagewidth": img.w,
        "imageheight": img.h,
        "tilewidth": 16,
        "tileheight": 16,
        "columns": 8,
        "tilecount": len(TILE_DEFS),
        "margin": 0,
        "spacing": 0,
        "tiles": tiles,
    }


# ==========================================================================
# Key holder, boss moves and attack effects
# ==========================================================================
def stack(top, rows):
    """Append new rows under an existing sheet, so its frames keep their numbers."""
    assert top.w == rows.w
    out = Canvas(top.w, top.h + rows.h)
    out.blit(top, 0, 0, alpha_blend=False)
    out.blit(rows, 0, top.h, alpha_blend=False)
    return out


def keyholder_frame(i, dead=False, idle=False):
    """A squat horned beetle with a gold key strapped upright on its back,
    so the player can tell which enemy opens the lock."""
    c = Canvas(16, 16)
    shell = ["W0", "W0", "W1", "W2"]
    if dead:
        # on its back, legs in the air; the key has gone with its carrier
        c.sphere(8, 11.5, 5.4, 3.2, ["W0", "W1", "W1", "W2"])
        for n, lx in enumerate((4, 7, 9, 12)):
            c.vline(lx, 6 + n % 2, 8, "K")
        c.hline(6, 10, 12, "W0")
        c.set(5, 11, "K"); c.set(11, 11, "K")
        return outline(c)
    bob = ([0, 0, 1, 1] if idle else [0, 1, 0, 1])[i]
    step = 0 if idle else [1, 0, -1, 0][i]
    # six legs, alternating pairs on the move
    for n, (lx, side) in enumerate(((3, -1), (4, -1), (5, -1), (11, 1), (12, 1), (13, 1))):
        lifted = (step if n % 2 == 0 else -step) > 0
        c.line(lx, 11 + bob, lx + side, 14 - (1 if lifted else 0), "K")
    # the key: ring above the shell, shaft down into the strap
    c.circle(8, 2.8 + bob, 2.2, "G1")
    c.set(8, 2.8 + bob, None)
    c.set(7, 1 + bob, "G2")
    c.vline(8, 5 + bob, 8 + bob, "G1")
    c.set(9, 6 + bob, "G0")
    c.set(9, 7 + bob, "G1")
    # shell and head
    c.sphere(8, 10.5 + bob, 5.6, 3.8, shell)
    c.vline(8, 8 + bob, 13 + bob, "W0")          # wing-case seam
    c.hline(4, 12, 9 + bob, "G0")                # leather strap holding the key
    c.set(8, 9 + bob, "G1")
    c.sphere(8, 13 + bob, 3.0, 1.8, ["K", "W0", "W1"], dither=False)
    # horns and eyes on the head, looking at the viewer
    c.set(5, 12 + bob, "Y2"); c.set(11, 12 + bob, "Y2")
    c.set(4, 11 + bob, "Y1"); c.set(12, 11 + bob, "Y1")
    eye = "W0" if idle and i == 2 else "G2"
    c.set(7, 13 + bob, eye); c.set(9, 13 + bob, eye)
    c = outline(c)
    c.set(8, 2.8 + bob, None)
    return c


def keyholder_sheet():
    move = [keyholder_frame(i) for i in range(4)]
    idle = [keyholder_frame(i, idle=True) for i in range(4)]
    return sheet(enemy_rows(move, keyholder_frame(0, dead=True), idle), 16, 16)


def luminary_run_frame(i):
    """The boss gliding sideways (drawn moving right): leaning into the
    move, with fading after-images trailing left."""
    body = luminary_frame("idle", i)
    lean = transform(body, -8, cx=24, cy=30, dy=[0, -1, -1, 0][i])
    c = Canvas(48, 48)
    for n, (dx, a) in enumerate(((-6, 60), (-3, 110))):
        ghost = shift(lean, dx, 0)
        for y in range(48):
            for x in range(48):
                p = ghost.px[y][x]
                if p is not None and p[3] > 0:
                    c.set(x, y, "P1", min(a, p[3]))
    c.blit(lean, 0, 0)
    return c


def luminary_roll_frame(i):
    """The boss curled into a spinning ball of robe round its core
    (clockwise, 90 degrees a frame seen through the crystals)."""
    c = Canvas(48, 48)
    cx, cy = 24, 26
    c.sphere(cx, cy, 12, 12, ["P0", "P0", "P1", "P1"])
    ang = math.radians(90 * i)
    # robe folds swirling round the ball
    for n in range(3):
        a0 = ang + n * TAU_ART / 3
        for t in range(10):
            r = 11 - t * 0.7
            a = a0 + t * 0.22
            c.set(cx + math.cos(a) * r, cy + math.sin(a) * r, "P0")
    core = (cx + math.cos(ang) * 3, cy + math.sin(ang) * 3)
    c.sphere(core[0], core[1], 3.4, 3.4, ["G1", "G2", "WH", "WH"], dither=False)
    for n in range(4):
        a = ang + math.radians(45 + n * 90)
        sx, sy = cx + math.cos(a) * 15, cy + math.sin(a) * 15
        s = 2.4
        c.shaded_poly([(sx, sy - s * 1.5), (sx + s, sy), (sx, sy + s * 1.3), (sx - s, sy)],
                      ["B0", "B1", "B2", "WH"], dither=False)
    c = outline(c)
    c = glow(c, "G2", 3.0, 120, only_from=["G2", "WH"])
    c = glow(c, "B2", 2.0, 90, only_from=["B2"])
    # motion arcs outside the ball
    for a in range(0, 360, 10):
        if (a // 30 + i) % 3 == 0:
            r = math.radians(a)
            c.blend(cx + math.cos(r) * 14, cy + math.sin(r) * 14, "Y2", 110)
    return c


TAU_ART = 2 * math.pi


def luminary_sheet_full():
    """The boss sheet: the first four rows as they always were, then run
    (row 4) and roll (row 5)."""
    run = [luminary_run_frame(i) for i in range(4)]
    roll = [luminary_roll_frame(i) for i in range(4)]
    return stack(luminary_sheet(), sheet([run, roll], 48, 48, 4))


def luminary_attack_sheet():
    """The boss's attack area: a gold shockwave ring bursting outwards and
    fading (5 frames, once).  The ring reaches the cell edge on the last
    frame, so scale the sprite to the area's size."""
    frames = []
    for f in range(5):
        c = Canvas(48, 48)
        r = 6 + f * 4.4
        th = [4.0, 3.6, 3.0, 2.2, 1.5][f]
        fade = [1.0, 0.9, 0.75, 0.55, 0.35][f]
        for y in range(48):
            for x in range(48):
                d = math.hypot(x + 0.5 - 24, y + 0.5 - 24)
                if d <= r - th:
                    # translucent heat inside the ring
                    a = int(70 * fade * (d / max(1.0, r - th)))
                    if a > 8:
                        c.set(x, y, "G1", a)
                elif d <= r:
                    t = (d - (r - th)) / th
                    colour = "WH" if t > 0.65 else "G2" if t > 0.3 else "G1"
                    c.set(x, y, colour, int(255 * fade))
        # sparks flung off the ring
        for n in range(8):
            a = math.radians(n * 45 + 22.5 + f * 9)
            d = r + 2
            c.set(24 + math.cos(a) * d, 24 + math.sin(a) * d, "WH", int(220 * fade))
        frames.append(c)
    return sheet([frames], 48, 48)


def laser_warning_frame(f):
    """A thin translucent red dash line where the beam will be; the dashes
    crawl 2 px a frame and tile seamlessly along x like the beam."""
    c = Canvas(8, 8)
    for x in range(8):
        on = (x + 2 * f) % 8 < 5
        c.set(x, 4, "R2", 170 if on else 60)
        if on:
            c.set(x, 3, "R1", 40)
    return c


def laser_sheet_full():
    return stack(laser_sheet(), sheet([[laser_warning_frame(f) for f in range(4)]], 8, 8))


def spray_shot_frame(f):
    """The spitter's spray pellet: a red-hot seed with an ember trail, aimed right."""
    c = Canvas(8, 8)
    c.sphere(4.6, 4, 1.9, 1.7, ["R0", "R1", "R2"], dither=False)
    c.set(4, 3, "G2")
    c = outline(c)
    c.set(1, 4, "R1", 150 if f == 0 else 90)
    c.set(0, 4 if f == 0 else 3, "G1", 90)
    return c


def projectiles_sheet_full():
    return stack(projectiles_sheet(), sheet([[spray_shot_frame(f) for f in range(2)]], 8, 8))


def smoke_frame(f, ramp, seed):
    """One puff: a few soft blobs that swell, thin and fade."""
    c = Canvas(16, 16)
    rng = random.Random(seed)
    blobs = [(rng.uniform(-2.5, 2.5), rng.uniform(-2.5, 2.5), rng.uniform(2.0, 3.2)) for _ in range(4)]
    grow = 0.7 + f * 0.35
    alpha = [230, 200, 160, 110, 60][f]
    rise = -f * 0.8
    for (bx, by, br) in blobs:
        r = br * grow
        for y in range(16):
            for x in range(16):
                dx, dy = x + 0.5 - (8 + bx * grow), y + 0.5 - (8 + by * grow + rise)
                d = math.hypot(dx, dy)
                if d > r:
                    continue
                lit = -dx / r * 0.5 - dy / r * 0.6
                shade = ramp[2] if lit > 0.35 else ramp[1] if lit > -0.3 else ramp[0]
                a = int(alpha * (1.0 if d < r - 1 else 0.6))
                p = c.get(x, y)
                if p is None or p[3] < a:
                    c.set(x, y, shade, a)
    return c


def smoke_sheet():
    """Row 0: grey dust puff; row 1: purple magic smoke (5 frames, once)."""
    grey = [smoke_frame(f, ["Y0", "Y1", "Y2"], 810) for f in range(5)]
    magic = [smoke_frame(f, ["P0", "P1", "Y2"], 811) for f in range(5)]
    return sheet([grey, magic], 16, 16)


def radial_field_frame(f, attract):
    """Round force field: rings and arrowheads flowing inwards (attract,
    gold) or outwards (repel, red).  Translucent, no outline."""
    c = Canvas(48, 48)
    tone, bright = ("G1", "G2") if attract else ("R1", "R2")
    for y in range(48):
        for x in range(48):
            d = math.hypot(x + 0.5 - 24, y + 0.5 - 24)
            if d > 23:
                continue
            c.set(x, y, tone, 28 + int(20 * d / 23))
            if d > 22:
                c.set(x, y, bright, 150)
    # 3 rings 7 px apart that move 1.75 px a frame: 4 frames make one step
    phase = f * 1.75 if not attract else -f * 1.75
    for k in range(4):
        r = (4 + k * 7 + phase) % 28
        if r < 3 or r > 21:
            continue
        for a in range(0, 360, 2):
            ang = math.radians(a)
            c.set(24 + math.cos(ang) * r, 24 + math.sin(ang) * r, bright, 90 + int(80 * (1 - r / 22)))
    # four arrowheads on the diagonals showing the push direction
    for n in range(4):
        ang = math.radians(45 + n * 90)
        ux, uy = math.cos(ang), math.sin(ang)
        px, py = -uy, ux
        base = 15 + (f if not attract else -f)
        tip = base + (-5 if attract else 5)
        pts = [(24 + ux * tip, 24 + uy * tip),
               (24 + ux * base + px * 4, 24 + uy * base + py * 4),
               (24 + ux * base - px * 4, 24 + uy * base - py * 4)]
        c.fill(lambda qx, qy, pts=pts: in_poly(pts, qx, qy), lambda x, y: col("WH", 200))
    return c


def radial_field_sheet():
    attract = [radial_field_frame(f, True) for f in range(4)]
    repel = [radial_field_frame(f, False) for f in range(4)]
    return sheet([attract, repel], 48, 48)


def orb_sheet():
    """The loose attract orb the sword knocks about: a gold glass ball with
    a turning glint (2 frames, loop)."""
    frames = []
    for f in range(2):
        c = Canvas(16, 16)
        c.sphere(8, 8, 5.5, 5.5, ["G0", "G1", "G1", "G2"])
        c.circle(8, 8, 2.0, "WH" if f == 0 else "G2")
        c.circle(8, 8, 1.0, "G1")
        c = outline(c)
        gx, gy = [(5, 5), (10, 5)][f]
        c.set(gx, gy, "WH")
        c = glow(c, "G2", 2.0, 80, only_from=["G2", "WH"])
        frames.append(c)
    return sheet([frames], 16, 16)


def shadow_sheet():
    """Soft ground shadows that stay upright under their owner:
    0 small, 1 medium, 2 large.  Partial alpha, no outline."""
    frames = []
    for (rx, ry) in ((4.5, 2.0), (8.0, 3.2), (14.0, 6.0)):
        c = Canvas(32, 16)
        for y in range(16):
            for x in range(32):
                d = ((x + 0.5 - 16) / rx) ** 2 + ((y + 0.5 - 8) / ry) ** 2
                if d <= 1.0:
                    c.set(x, y, "K", 120 if d < 0.55 else 80)
        frames.append(c)
    return sheet([frames], 32, 16)


def scenery_pillar():
    c = Canvas(32, 48)
    c.shaded_poly([(10, 8), (22, 8), (23, 46), (9, 46)], ["C1", "C2", "C3", "C4"], bias=0.05)
    for y in range(12, 46, 6):
        c.hline(10, 22, y, "C1")
    c.shaded_poly([(6, 2), (26, 2), (24, 9), (8, 9)], ["C2", "C3", "C4", "Y1"])
    c.hline(7, 24, 2, "Y1")
    c.shaded_poly([(7, 44), (25, 44), (26, 47), (6, 47)], ["C1", "C2", "C3"])
    for (x, y) in ((12, 18), (19, 27), (14, 36)):
        c.set(x, y, "C0"); c.set(x + 1, y + 1, "C0")
    for y in range(3, 8):
        c.set(22 + (y % 2), y, "N1")
    return outline(c)


def scenery_mushroom():
    c = Canvas(32, 48)
    c.sphere(16, 14, 14, 9, ["P0", "P0", "P1", "P1"])
    c.rect(0, 18, 32, 6, None)      # flat underside of the cap
    c.hline(3, 28, 17, "P0")
    c.shaded_poly([(13, 18), (19, 18), (20, 47), (12, 47)], ["Y0", "Y1", "Y2"], bias=0.05)
    c.hline(13, 18, 18, "Y0")       # the cap's shadow on the stem
    for (x, y, r) in ((9, 9, 1.6), (19, 7, 2.0), (24, 12, 1.3), (14, 13, 1.2)):
        c.circle(x, y, r, "B2")
    c = outline(c)
    c = glow(c, "B2", 2.0, 100, only_from=["B2"])
    return c


def scenery_crystals():
    c = Canvas(32, 48)
    for (x, top, w, ramp) in ((9, 14, 5, ["B0", "B1", "B2"]), (16, 4, 7, ["B0", "B1", "B2", "WH"]),
                              (23, 18, 5, ["B0", "B1", "B2"])):
        c.shaded_poly([(x - w / 2, 46), (x - w / 2, top + 4), (x, top), (x + w / 2, top + 4), (x + w / 2, 46)],
                      ramp, dither=False)
    c.shaded_poly([(4, 42), (28, 42), (29, 47), (3, 47)], ["C1", "C2", "C3"])
    c = outline(c)
    c = glow(c, "B2", 2.5, 90, only_from=["WH"])
    return c


def scenery_sheet():
    """Tall pieces the player can walk behind (the game fades them while
    the player is there): 0 stone pillar, 1 glowing mushroom tree,
    2 crystal spires.  The base is the bottom 4 px of the cell."""
    return sheet([[scenery_pillar(), scenery_mushroom(), scenery_crystals()]], 32, 48)


# --------------------------------------------------------------------------
# More UI: dropdown, covers and control hints
# --------------------------------------------------------------------------
SMALL_FONT = {  # 3x5 capitals for key labels
    "W": ["1.1", "1.1", "111", "111", "1.1"], "A": [".1.", "1.1", "111", "1.1", "1.1"],
    "S": ["111", "1..", "111", "..1", "111"], "D": ["11.", "1.1", "1.1", "1.1", "11."],
    "J": ["..1", "..1", "..1", "1.1", ".1."], "K": ["1.1", "11.", "1..", "11.", "1.1"],
    "P": ["111", "1.1", "111", "1..", "1.."], "C": ["111", "1..", "1..", "1..", "111"],
    "E": ["111", "1..", "11.", "1..", "111"],
}


def small_text(c, x, y, text, colour):
    for n, ch in enumerate(text):
        for j, row in enumerate(SMALL_FONT[ch]):
            for i, v in enumerate(row):
                if v == "1":
                    c.set(x + n * 4 + i, y + j, colour)


def arrow_down(c, cx, cy, colour, up=False):
    for j in range(3):
        y = cy + (j if not up else -j)
        c.hline(cx - 2 + j, cx + 2 - j, y, colour)


def ui_dropdown_sheet():
    """Row 0, the closed box: 0 normal, 1 highlighted, 2 open (arrow up).
    Row 1, list entries: 0 normal, 1 highlighted, 2 the chosen one (gem).
    Leave x 4..79 for the label; the arrow sits in x 82..93."""
    rows = []
    box = []
    for state in ("normal", "highlight", "open"):
        c = Canvas(96, 16)
        if state == "highlight":
            stone_box(c, 0, 0, 96, 16, "C3", "C4", "C2", rim="G1")
        else:
            stone_box(c, 0, 0, 96, 16, "C2", "C3", "C1")
        c.vline(81, 2, 13, "C1")
        c.vline(82, 2, 13, "C3")
        arrow_down(c, 88, 7, "G2" if state != "normal" else "Y2", up=state == "open")
        box.append(c)
    rows.append(box)
    items = []
    for state in ("normal", "highlight", "chosen"):
        c = Canvas(96, 16)
        c.rect(0, 0, 96, 16, "C0")
        c.vline(0, 0, 15, "K")
        c.vline(95, 0, 15, "K")
        c.hline(1, 94, 15, "C1")
        if state == "highlight":
            c.rect(2, 1, 92, 13, "C2")
            c.hline(2, 93, 1, "G1")
            c.hline(2, 93, 13, "G0")
        if state == "chosen":
            c.sphere(88, 7.5, 2.5, 2.5, ["G0", "G1", "G2", "WH"], dither=False)
        items.append(c)
    rows.append(items)
    return sheet(rows, 96, 16)


def ui_blackout():
    c = Canvas(4, 4)
    c.rect(0, 0, 4, 4, "K")
    return c


def ui_transition():
    """The room-change cover, 320x180 (half the 640x360 canvas: draw it at
    2x): deep cave rock darkening to black at the edges, opaque."""
    w, h = 320, 180
    c = Canvas(w, h)
    rng = random.Random(900)
    specks = {(rng.randrange(w), rng.randrange(h)) for _ in range(900)}
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
            v = 1.0 - clamp(math.hypot(dx, dy) / 1.35)
            v += 0.06 * math.sin(x * 0.11 + y * 0.07) * math.sin(y * 0.13 - x * 0.05)
            base = ramp_pick(["K", "K", "C0", "C1"], v * 0.8, x, y)
            if (x, y) in specks and v > 0.35:
                base = "C2"
            c.set(x, y, base)
    return c


def key_cap(c, x, y, w, label):
    stone_box(c, x, y, w, 11, "C2", "C4", "C1")
    c.hline(x + 1, x + w - 2, y + 9, "C0")
    small_text(c, x + (w - (len(label) * 4 - 1)) // 2, y + 2, label, "Y2")


def hint_sword(c, x, y):
    ic = Canvas(c.w, c.h)
    for t in range(7):
        ic.set(x + 3 + t, y + 8 - t, "Y2")
    ic.set(x + 10, y + 1, "WH")
    ic.line(x + 1, y + 6, x + 5, y + 10, "G1")
    ic.line(x, y + 11, x + 2, y + 9, "W1")
    c.blit(outline(ic), 0, 0)


def hint_roll_arrow(c, x, y):
    ic = Canvas(c.w, c.h)
    for a in range(40, 320, 6):
        ang = math.radians(a)
        ic.set(x + 6 + math.cos(ang) * 4.5, y + 6 + math.sin(ang) * 4.5, "B2")
    ic.poly([(x + 7, y + 7), (x + 12, y + 7), (x + 9.5, y + 11)], "B2")
    c.blit(outline(ic), 0, 0)


def hint_finger(c, x, y, tap=True):
    """A pointing fingertip (from below) with tap ripples."""
    ic = Canvas(c.w, c.h)
    ic.rect(x, y, 4, 9, "S1")
    ic.vline(x + 3, y + 1, y + 8, "S0")
    ic.rect(x + 1, y, 2, 2, "Y2")         # nail
    ic.rect(x - 1, y + 5, 6, 4, "S1")
    c.blit(outline(ic), 0, 0)
    if tap:
        for a in range(200, 341, 12):
            ang = math.radians(a)
            c.set(x + 2 + math.cos(ang) * 5, y + 1 + math.sin(ang) * 5, "WH", 200)


def hint_pause_bars(c, x, y):
    ic = Canvas(c.w, c.h)
    ic.rect(x, y, 3, 10, "WH")
    ic.rect(x + 5, y, 3, 10, "WH")
    c.blit(outline(ic), 0, 0)


HINT_W, HINT_H = 64, 44  # the picture in the top 32 rows; the bottom rows are left for a label


def hint_backdrop(c):
    """A dark, see-through plate with a light rim, so the hint reads on any floor."""
    for y in range(c.h):
        for x in range(c.w):
            edge = x in (0, c.w - 1) or y in (0, c.h - 1)
            corner = (x in (0, c.w - 1)) and (y in (0, c.h - 1))
            if corner:
                continue
            c.set(x, y, "C3" if edge else "K", 230 if edge else 190)


def hint_frame(device, action):
    c = Canvas(HINT_W, HINT_H)
    hint_backdrop(c)
    if action == "pause":
        if device == "keyboard":
            key_cap(c, 12, 10, 20, "ESC")
            hint_pause_bars(c, 40, 10)
        else:
            hint_pause_bars(c, 20, 8)
            hint_finger(c, 34, 16)
        return c
    if device == "keyboard":
        if action == "move":
            key_cap(c, 26, 3, 12, "W")
            for n, k in enumerate("ASD"):
                key_cap(c, 13 + n * 13, 16, 12, k)
            for (ax, ay, d) in ((7, 21, "l"), (56, 21, "r")):
                c.poly([(ax + (3 if d == "r" else -3), ay), (ax, ay - 3), (ax, ay + 3)], "Y1")
        elif action == "attack":
            key_cap(c, 10, 10, 14, "J")
            hint_sword(c, 36, 8)
        else:
            key_cap(c, 4, 10, 12, "K")
            c.set(19, 15, "Y1"); c.set(20, 14, "Y1")  # "or"
            key_cap(c, 23, 10, 24, "SPACE")
            hint_roll_arrow(c, 50, 9)
    else:
        if action == "move":
            c.circle(24, 15, 12, "C0")
            for a in range(0, 360, 3):
                ang = math.radians(a)
                c.set(24 + math.cos(ang) * 12, 15 + math.sin(ang) * 12, "C3")
            c.sphere(30, 13, 5, 5, ["C1", "C2", "C3", "C4"])
            c.circle(30, 13, 2, "B1")
            c.poly([(43, 13), (39, 10), (39, 16)], "Y1")
            hint_finger(c, 29, 16, tap=False)
        else:
            small = round_button(32, lambda cc: None)
            icon = hint_sword if action == "attack" else hint_roll_arrow
            c.blit(small, 8, 0)
            icon(c, 18, 10)
            hint_finger(c, 40, 18)
    return c


def ui_hints_sheet():
    """Control hints, cell 64x44 on a dark plate, the picture in the top 32
    rows and room for a label below.  Row 0 keyboard, row 1 touch; columns:
    0 move, 1 attack, 2 roll, 3 pause."""
    rows = [[hint_frame(dev, act) for act in ("move", "attack", "roll", "pause")] for dev in ("keyboard", "touch")]
    return sheet(rows, HINT_W, HINT_H)


# --------------------------------------------------------------------------
# More tiles: openings on the other walls, water bank, decoration, shadows
# --------------------------------------------------------------------------
def tile_opening(side):
    """A gap in the south, east or west wall: floor running into the dark,
    with the wall's lit rim on both cheeks."""
    c = floor_tile(0)
    c.wrap = False
    for y in range(16):
        for x in range(16):
            t = {"s": y / 15.0, "e": x / 15.0, "w": 1 - x / 15.0}[side]
            if t > 0.35:
                c.set(x, y, mix(c.get(x, y), "K", clamp((t - 0.35) / 0.55)))
    if side == "s":
        for x in (0, 15):
            c.vline(x, 0, 15, "K")
        c.vline(1, 0, 15, "C3")
        c.vline(14, 0, 15, "C3")
    else:
        for y in (0, 15):
            c.hline(0, 15, y, "K")
        c.hline(0, 15, 1, "C3")
        c.hline(0, 15, 14, "C3")
    return c


def tile_water_edge_n():
    """Water with the floor's bank along its top edge (floor to the north)."""
    c = tile_water()
    c.wrap = False
    c.hline(0, 15, 0, "F2")
    c.hline(0, 15, 1, "F0")
    c.hline(0, 15, 2, "K")
    for x in range(0, 16, 3):
        c.set(x, 3, "B2")
    return c


def tile_floor_bones():
    c = floor_tile(1)
    c.line(3, 10, 9, 7, "Y2")
    c.line(3, 11, 9, 8, "Y1")
    for (x, y) in ((2, 10), (2, 11), (10, 7), (10, 6)):
        c.set(x, y, "Y2")
    c.sphere(11.5, 11.5, 2.4, 2.0, ["Y1", "Y2", "WH"], dither=False)
    c.set(11, 11, "K"); c.set(13, 11, "K"); c.set(12, 13, "F0")
    return c


def tile_floor_puddle():
    c = floor_tile(2)
    c.wrap = False
    c.ellipse(8, 9, 5.5, 3.2, "B0")
    c.ellipse(7.5, 8.5, 3.8, 2.0, "C2")
    c.hline(5, 7, 8, "B2")
    c.set(11, 10, "B1")
    return c


def tile_floor_shadow_w():
    """Floor just east of a west wall: darker on its left."""
    return tint(floor_tile(3), "C0", lambda x, y: shade_beside_west_wall(x))


def tile_floor_shadow_nw():
    """The floor corner under a north wall face and beside a west wall."""
    return tint(floor_tile(1), "C0", lambda x, y: max(shade_under_north_wall(y), shade_beside_west_wall(x)))


EXTRA_TILE_MAKERS = {
    "opening_s": lambda: tile_opening("s"), "opening_e": lambda: tile_opening("e"),
    "opening_w": lambda: tile_opening("w"), "water_edge_n": tile_water_edge_n,
    "floor_bones": tile_floor_bones, "floor_puddle": tile_floor_puddle,
    "floor_shadow_w": tile_floor_shadow_w, "floor_shadow_nw": tile_floor_shadow_nw,
}


# ==========================================================================
# Main
# ==========================================================================
def build_all():
    random.seed(1234)
    player, _ = player_sheet()
    out = {
        "sprites/player.png": player,
        "sprites/swing.png": swing_sheet(),
        "sprites/heart.png": heart_sheet(),
        "sprites/brownstatue.png": brownstatue(),
        "sprites/statue_shards.png": shards_sheet(),
        "sprites/checkpoint.png": checkpoint_sheet(),
        "sprites/rock.png": rock_sheet(),
        "sprites/stalagmite.png": stalagmite_sheet(),
        "sprites/healthbar.png": healthbar_sheet(),
        "sprites/enemy1.png": enemy1_sheet(),
        "sprites/enemy2.png": enemy2_sheet(),
        "sprites/enemy3.png": enemy3_sheet(),
        "sprites/enemyrock.png": golem_sheet(),
        "sprites/collector.png": collector_sheet(),
        "sprites/miniboss.png": miniboss_sheet(),
        "sprites/luminary.png": luminary_sheet_full(),
        "sprites/projectiles.png": projectiles_sheet_full(),
        "sprites/laser.png": laser_sheet_full(),
        "sprites/spikeball.png": spikeball_sheet(),
        "sprites/forcefield.png": forcefield_sheet(),
        "sprites/key.png": key_sprite(),
        "sprites/lock.png": lock_sheet(),
        "sprites/npc.png": npc_sheet(),
        "sprites/particles.png": particles_sheet(),
        "sprites/ui_button.png": ui_button_sheet(),
        "sprites/ui_panel.png": ui_panel(),
        "sprites/ui_cursor.png": ui_cursor(),
        "sprites/ui_joystick_base.png": ui_joystick_base(),
        "sprites/ui_joystick_knob.png": ui_joystick_knob(),
        "sprites/ui_pause.png": ui_pause(),
        "sprites/ui_attack.png": ui_attack(),
        "sprites/ui_roll.png": ui_roll(),
        "sprites/ui_title.png": ui_title(),
        "sprites/ui_slider_track.png": ui_slider_track(),
        "sprites/ui_slider_knob.png": ui_slider_knob(),
        "sprites/ui_toggle.png": ui_toggle_sheet(),
        "sprites/white.png": white(),
        "sprites/keyholder.png": keyholder_sheet(),
        "sprites/luminary_attack.png": luminary_attack_sheet(),
        "sprites/smoke.png": smoke_sheet(),
        "sprites/forcefield_radial.png": radial_field_sheet(),
        "sprites/orb.png": orb_sheet(),
        "sprites/shadow.png": shadow_sheet(),
        "sprites/scenery.png": scenery_sheet(),
        "sprites/ui_dropdown.png": ui_dropdown_sheet(),
        "sprites/ui_blackout.png": ui_blackout(),
        "sprites/ui_transition.png": ui_transition(),
        "sprites/ui_hints.png": ui_hints_sheet(),
        "tiles/cave.png": tileset(),
    }
    return out


def main(argv):
    preview = None
    if "--preview" in argv:
        preview = argv[argv.index("--preview") + 1]
    images = build_all()
    for rel, img in images.items():
        save_png(img, os.path.join(ROOT, "content", rel))
        if preview:
            k = 8 if img.w * img.h <= 64 * 64 else 4
            save_png(scaled(img, k, bg=(0x3a, 0x2e, 0x2c)),
                     os.path.join(preview, "preview_" + os.path.basename(rel)))
    with open(os.path.join(TILES, "cave.tsj"), "w") as f:
        json.dump(tileset_json(images["tiles/cave.png"]), f, indent=1)
        f.write("\n")
    print("wrote %d images and cave.tsj" % len(images))


if __name__ == "__main__":
    main(sys.argv[1:])
