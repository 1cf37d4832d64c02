"""Pickups and breakables: hearts, the clay statue and its shards, checkpoint statues,
rocks, stalagmites and the health bar."""
import random

from art.canvas import (
    Canvas, col, glow, mix, outline, sheet,
)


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
    for filled in (5, 4, 3, 2, 1, 0):  # the last: none left, shown once the player is dead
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
