"""The enemies: slimes and the miniboss, the bat, the spitter bulb, the rock golem, the collector,
the key holder and the Luminary with its run, roll and attack burst."""
import math

from art.canvas import (
    Canvas, flash, glow, outline, sheet, shift, stack, transform,
)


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
    """Spitter bulb; idle keeps the mouth shut and the bulb breathes, blinking on frame 3."""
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
