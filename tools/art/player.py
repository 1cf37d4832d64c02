"""The hero (idle, walk, roll, hurt, dead) and the sword swing."""
import math

from art.canvas import (
    Canvas, flash, glow, outline, ramp_pick, sheet, transform,
)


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
