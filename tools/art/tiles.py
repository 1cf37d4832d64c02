"""The cave tile set (cave.png) and its Tiled description (cave.tsj)."""
import math
import random

from art.canvas import (
    Canvas, clamp, in_poly, mix, sheet,
)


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
