"""The user interface: buttons, panel, cursor, touch controls, sliders, toggles, the title,
the dropdown, the covers and the control hints."""
import math
import random

from art.canvas import (
    Canvas, clamp, col, glow, outline, ramp_pick, sheet,
)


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


SMALL_FONT = {  # 3x5 capitals for key labels
    "X": ["1.1", "1.1", ".1.", "1.1", "1.1"], "T": ["111", ".1.", ".1.", ".1.", ".1."],
    "R": ["11.", "1.1", "11.", "1.1", "1.1"],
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


def big_letter(c, x, y, ch, colour):
    """A 3x5 capital drawn at twice its size."""
    for j, row in enumerate(SMALL_FONT[ch]):
        for i, v in enumerate(row):
            if v == "1":
                c.rect(x + 2 * i, y + 2 * j, 2, 2, colour)


def face_button(c, cx, cy, label, ramp):
    """A controller's round face button with its letter."""
    c.circle(cx, cy, 9, "K")
    c.sphere(cx, cy, 8, 8, ramp, bias=0.1)
    big_letter(c, cx - 3, cy - 5, label, "WH")


def dpad(c, x, y):
    """A controller's cross-shaped direction pad, 21 px across."""
    c.rect(x + 7, y, 7, 21, "K")
    c.rect(x, y + 7, 21, 7, "K")
    c.rect(x + 8, y + 1, 5, 19, "C3")
    c.rect(x + 1, y + 8, 19, 5, "C3")
    c.rect(x + 8, y + 8, 5, 5, "C2")
    c.hline(x + 9, x + 11, y + 3, "Y2"); c.set(x + 10, y + 2, "Y2")
    c.hline(x + 9, x + 11, y + 17, "Y2"); c.set(x + 10, y + 18, "Y2")
    c.vline(x + 3, y + 9, y + 11, "Y2"); c.set(x + 2, y + 10, "Y2")
    c.vline(x + 17, y + 9, y + 11, "Y2"); c.set(x + 18, y + 10, "Y2")


def pad_hint_frame(action):
    """The controller's version of a hint: the d-pad or stick, X, A and Start."""
    c = Canvas(HINT_W, HINT_H)
    hint_backdrop(c)
    if action == "move":
        dpad(c, 5, 5)
        c.set(30, 16, "Y1"); c.set(31, 15, "Y1")  # "or"
        c.circle(46, 15, 11, "K")
        c.sphere(46, 15, 10, 10, ["C0", "C1", "C2"], bias=-0.1)
        c.circle(46, 15, 6, "K")
        c.sphere(46, 14, 5, 5, ["C2", "C3", "C4"], bias=0.2)
    elif action == "attack":
        face_button(c, 20, 15, "X", ["B0", "B1", "B1", "B2"])
        hint_sword(c, 38, 9)
    elif action == "roll":
        face_button(c, 20, 15, "A", ["N0", "N1", "N1", "N2"])
        hint_roll_arrow(c, 38, 9)
    else:
        stone_box(c, 6, 10, 26, 11, "C2", "C4", "C1")
        small_text(c, 9, 13, "START", "Y2")
        hint_pause_bars(c, 42, 10)
    return c


def ui_hints_pad_sheet():
    """The controller's control hints, laid out as a row of ui_hints.png: columns 0 move
    (d-pad or left stick), 1 attack (X), 2 roll (A), 3 pause (Start)."""
    return sheet([[pad_hint_frame(act) for act in ("move", "attack", "roll", "pause")]], HINT_W, HINT_H)


def ui_hints_sheet():
    """Control hints, cell 64x44 on a dark plate, the picture in the top 32
    rows and room for a label below.  Row 0 keyboard, row 1 touch; columns:
    0 move, 1 attack, 2 roll, 3 pause."""
    rows = [[hint_frame(dev, act) for act in ("move", "attack", "roll", "pause")] for dev in ("keyboard", "touch")]
    return sheet(rows, HINT_W, HINT_H)
