"""Hazards, projectiles and props: shots, lasers and their warnings, spike balls, force
fields, the orb, key and lock, the hermit, particles, smoke, shadows and tall scenery."""
import math
import random

from art.canvas import (
    Canvas, col, glow, in_poly, outline, sheet, stack,
)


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
    """The spitter bulb's spray pellet: a red-hot seed with an ember trail, aimed right."""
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


def clink_frame(f):
    """The spark where the sword glances off a rock golem: a white star that
    flares (frames 0-1), breaks into flying sparks (2) and dies out (3)."""
    c = Canvas(16, 16)
    cx, cy = 7.5, 7.5
    straight = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    diagonal = [(0.707, 0.707), (-0.707, 0.707), (0.707, -0.707), (-0.707, -0.707)]
    if f < 2:
        reach = 3 if f == 0 else 6
        for dx, dy in straight:
            for r in range(1, reach + 1):
                colour, a = ("WH", 255) if r <= reach // 2 else ("G2", 230 - 25 * r)
                c.blend(cx + dx * r, cy + dy * r, colour, a)
        if f == 1:
            for dx, dy in diagonal:
                for r in range(1, 4):
                    c.blend(cx + dx * r, cy + dy * r, "G2", 220 - 50 * r)
        c.rect(7, 7, 2, 2, "WH")
        c.blend(6, 7, "G2", 160); c.blend(9, 8, "G2", 160)
    else:
        reach, alpha = (5, 230) if f == 2 else (7, 130)
        for n, (dx, dy) in enumerate(straight + diagonal):
            r = reach + (n % 2)
            c.blend(cx + dx * r, cy + dy * r, "G2" if f == 2 else "G1", alpha)
            if f == 2:
                c.blend(cx + dx * (r - 1), cy + dy * (r - 1), "WH", alpha - 60)
        if f == 2:
            c.blend(7, 7, "G2", 200); c.blend(8, 8, "G2", 200)
    return c


def clink_sheet():
    return sheet([[clink_frame(f) for f in range(4)]], 16, 16)
