#!/usr/bin/env python3
"""Writes rooms 2 to 9 as Tiled maps (content/rooms/Room N.tmj) from the plans below, and puts the
same rock fill round Room 1 (whose layout is authored by hand in Tiled).

A plan is a picture of the room, one character a tile:
    #  rock          .  floor         ~  water        o  pit
    <  west door     >  east door     (three tiles tall, in the outer wall)
    any letter: floor with the thing of the room's legend standing on it.
The walls' rims, faces and corners are worked out from where the floor is. Every room is
surrounded by MARGIN tiles of rock, so the camera never looks past the cave, and the map's
"origin" puts the plan's top-left corner at the world's (0, 0): tile (column, row) of a plan
is x in [column, column + 1], y in [-row - 1, -row].

Door ids are the two room numbers, from then to: the door in Room 2 that leads to Room 3 is 23, and
Room 3 holds the spawn point SP23 two tiles inside its west door. The script refuses a plan whose
doors cannot be reached from every spawn point, or that puts an awake enemy near a spawn point or
a statue (a player standing still where they arrive must be safe).
"""
import json, math, random, re, sys
from collections import deque
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "content"
MARGIN_X, MARGIN_Y = 12, 10  # half the view (20 x 11.25 tiles, or 20 x 15 filling a 4:3 window) and more
SAFE = 1.5                   # tiles beyond an enemy's reach that arrival points keep

# Tile gids (cave.tsj id + 1).
FLOORS = [1, 2, 3, 4] * 12 + [5, 6, 7, 37]
FLOOR_SHADOW, RUNE = 8, 23
WALL_TOP, FACE, FACE_CRACKED, FACE_CRYSTAL, FACE_TORCH, FACE_MOSS = 9, 10, 11, 12, 13, 24
EDGE = {"N": 17, "E": 18, "S": 19, "W": 20}
OUTER = {"NW": 25, "NE": 26, "SW": 27, "SE": 28}
INNER = {"NW": 29, "NE": 30, "SW": 31, "SE": 32}
WATER, PIT, OPEN_E, OPEN_W = 21, 22, 34, 35
DIRS = {"N": (0, -1), "E": (1, 0), "S": (0, 1), "W": (-1, 0)}
DIAGONALS = {"SE": (1, 1), "SW": (-1, 1), "NE": (1, -1), "NW": (-1, -1)}

# What the letters of a legend stand for: a template, and its tuning properties.
THINGS = {
    "S": ("Enemy1", {}), "P": ("Enemy2", {}), "T": ("Enemy3", {}), "K": ("Keyholder", {}),
    "M": ("Enemy1 MiniBoss Variant", {}), "G": ("EnemyRock", {}), "C": ("Collector", {}),
    "L": ("Luminary", {}), "R": ("Rock", {}), "t": ("Stalagmite", {}), "H": ("Heart", {}),
    "B": ("brownstatue", {}), "X": ("EnemyLock", {}), "O": ("AttractOrb", {}),
    "A": ("Attract Field", {}), "F": ("Repel Field", {}), "b": ("Spikeball", {}), "N": ("NPC", {}),
    "c": ("statue", {}), "r": ("statue", {"Checkpoint/CheckPointController.savecheck": False}),
}
KEYED = {"k": "Enemy2", "j": "Enemy1", "m": "Enemy1 MiniBoss Variant"}   # enemies carrying a key to their room's locks


def living_enemy_templates():
    """The templates of the living enemy kinds, read from the game's table of kinds (one row each:
    name, value, rules, creature, template, ...), so a new kind placed in a room is kept away from
    spawn points and statues like the others."""
    header = (ROOT.parent / "game" / "state" / "EnemyType.h").read_text()
    rows = re.findall(r'^\s*ROW\((\w+),\s*(\d+),\s*(\w+),\s*"[^"]*",\s*"([^"]*)"', header, re.M)
    if not rows:
        sys.exit("no enemy kinds found in game/state/EnemyType.h")
    return {path[len("Prefabs/"):] for _, _, rules, path in rows if rules != "Corpse" and path}


ENEMIES = living_enemy_templates()


def prop(name, v):
    t = "bool" if isinstance(v, bool) else "int" if isinstance(v, int) else "float" if isinstance(v, float) else "string"
    return {"name": name, "type": t, "value": v}


def template_field(template, component, field, default):
    d = json.loads((ROOT / "Prefabs" / (template + ".json")).read_text())
    for c in d.get("components", []):
        if c["type"] == component:
            return c.get(field, default)
    return default


TORCH = {"name": "Torch Embers", "components": [{"type": "ParticleSystem", "sprite": "particles.png#2", "looping": True,
         "duration": 1, "rateOverTime": 7, "lifetimeMin": 0.6, "lifetimeMax": 1.2, "speedMin": 0.4, "speedMax": 0.9,
         "direction": 90, "spread": 40, "radius": 0.08, "drag": 0.6, "sizeStart": 0.75, "sizeEnd": 0.25,
         "startColor": "#ffd060ff", "endColor": "#ff402000", "sortingLayer": "Foreground"}]}


def scenery_piece(frame):
    """A tall piece the player walks behind: see-through while the player is in its shade."""
    return {"name": "Scenery", "components": [
        {"type": "SpriteRenderer", "sprite": "scenery.png#%d" % frame, "sortingLayer": "Foreground"},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.8, 2.2], "offset": [0, 0.3]},
        {"type": "DetailObject"}], "children": [
        {"name": "Shadow", "position": [0, -1.3, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "shadow.png#0", "sortingLayer": "Background", "order": 5},
            {"type": "ShadowScript"}]}]}


class Room:
    def __init__(self, n, plan, legend="", west=None, east=None):
        self.n, self.plan = n, [row for row in plan]
        self.w, self.h = len(plan[0]), len(plan)
        bad = [i for i, row in enumerate(plan) if len(row) != self.w]
        if bad:
            sys.exit("Room %d: plan rows %s are not %d wide" % (n, bad, self.w))
        self.rng = random.Random(n)
        self.objects, self.next_id = [], 1
        self.west, self.east = west, east     # the rooms the doors lead to
        self.legend = dict(THINGS)
        self.legend.update(legend or {})
        self.spawns, self.statues, self.enemies = [], [], []

    # ---- the plan
    def char(self, c, r):
        return self.plan[r][c] if 0 <= r < self.h and 0 <= c < self.w else "#"

    def rock(self, c, r):
        return self.char(c, r) == "#"

    def face(self, c, r):
        return self.rock(c, r) and not self.rock(c, r + 1)

    def wall_tile(self, c, r):
        ch = self.char(c, r)
        if ch == "~":
            return WATER
        if ch == "o":
            return PIT
        if ch == "<":
            return OPEN_W if self.char(c, r - 1) != "<" else 0
        if ch == ">":
            return OPEN_E if self.char(c, r - 1) != ">" else 0
        if ch != "#":
            return 0
        if self.face(c, r):
            if self.rng.random() < 0.12 and self.rock(c, r - 1):
                self.inline("Torch Embers", c + 0.5, r + 0.3, TORCH)
                return FACE_TORCH
            return self.rng.choice([FACE] * 5 + [FACE_CRACKED, FACE_MOSS, FACE_CRYSTAL])
        # Faces stand on the floor's level, so they count as open ground for the rim around them.
        near = lambda dc, dr: not self.rock(c + dc, r + dr) or self.face(c + dc, r + dr)
        sides = [d for d, (dc, dr) in DIRS.items() if near(dc, dr)]
        if "S" in sides and len(sides) > 1 and self.face(c, r + 1):
            sides.remove("S")
        if len(sides) == 1:
            return EDGE[sides[0]]
        corner = "".join(sorted(sides, key="NSEW".find))
        if corner in OUTER:
            return OUTER[corner]
        if not sides:
            for d, (dc, dr) in DIAGONALS.items():
                if near(dc, dr):
                    return INNER[d]
        return WALL_TOP

    # ---- objects (plan tile coordinates: x right, y down, the centre of a tile is +0.5)
    def _obj(self, name, x, y, props, w=0, h=0, typ=""):
        o = {"id": self.next_id, "name": name, "type": typ, "x": round((x + MARGIN_X) * 16, 2),
             "y": round((y + MARGIN_Y) * 16, 2), "width": w * 16, "height": h * 16, "rotation": 0, "visible": True}
        if not w:
            o["point"] = True
        o["properties"] = props
        self.next_id += 1
        self.objects.append(o)
        return o

    def place(self, template, x, y, name=None, fields=None):
        props = [prop("template", "Prefabs/" + template)]
        for k, v in (fields or {}).items():
            props.append(prop(k, v))
        return self._obj(name if name is not None else template, x, y, props)

    def inline(self, name, x, y, description):
        return self._obj(name, x, y, [prop("json", json.dumps(description))], typ="Object")

    def door_rows(self, ch):
        cells = [(c, r) for r in range(self.h) for c in range(self.w) if self.plan[r][c] == ch]
        if len(cells) != 3 or len({c for c, _ in cells}) != 1:
            sys.exit("Room %d: a door '%s' is three tiles in one column" % (self.n, ch))
        return cells[0]

    def doors(self):
        for ch, to, inward in (("<", self.west, 1), (">", self.east, -1)):
            if to is None:
                continue
            c, r = self.door_rows(ch)
            self._obj("Door to Room %d" % to, c, r, [
                prop("template", "Prefabs/Door"), prop("Door.doorID", self.n * 10 + to),
                prop("Door.goToScene", "Room %d" % to), prop("BoxCollider.size", "[1, 3]")], w=1, h=3)
            did = to * 10 + self.n
            at = (c + 0.5 + 2 * inward, r + 1.5)
            self.place("Spawn Point", at[0], at[1], "SP%d" % did, {"SpawnPoint.spawnID": did})
            self.spawns.append(("SP%d" % did, at))

    def things(self):
        for r, row in enumerate(self.plan):
            for c, ch in enumerate(row):
                x, y = c + 0.5, r + 0.5
                if ch in KEYED:
                    t = KEYED[ch]
                    self.inline(t, x, y, {"template": "Prefabs/" + t, "name": t,
                                          "children": [{"template": "Prefabs/EnemyKey"}]})
                    self.enemies.append((t, (x, y)))
                elif ch in self.legend:
                    entry = self.legend[ch]
                    if entry[0] == "scenery":
                        self.inline("Scenery", x, y, scenery_piece(entry[1]))
                        continue
                    t, fields = entry
                    name = {"r": "Resting Statue"}.get(ch, t)
                    if t == "statue":
                        self.place(t, x, y - 0.2, name, fields)
                        self.statues.append((name, (x, y)))
                    else:
                        self.place(t, x, y, name, fields)
                    if t in ENEMIES:
                        self.enemies.append((t, (x, y)))
                elif ch.isalpha() and ch != "o":
                    sys.exit("Room %d: '%s' at (%d, %d) is not in the legend" % (self.n, ch, c, r))

    # ---- checks
    def walkable(self, c, r):
        return self.char(c, r) not in "#~o"

    def check(self):
        for name, (x, y) in self.spawns + self.statues:
            for t, (ex, ey) in self.enemies:
                reach = template_field(t, "Enemy", "attDist", 5)
                d = math.hypot(ex - x, ey - y)
                if d < reach + SAFE:
                    sys.exit("Room %d: %s at (%.1f, %.1f) is %.1f from %s, which wakes at %.1f"
                             % (self.n, t, ex, ey, d, name, reach))
        for name, (x, y) in self.spawns:
            seen, todo = {(int(x), int(y))}, deque([(int(x), int(y))])
            while todo:
                c, r = todo.popleft()
                for dc, dr in DIRS.values():
                    nxt = (c + dc, r + dr)
                    if nxt not in seen and self.walkable(*nxt):
                        seen.add(nxt)
                        todo.append(nxt)
            for ch in "<>":
                cells = [(c, r) for r in range(self.h) for c in range(self.w) if self.plan[r][c] == ch]
                if cells and not any(cell in seen for cell in cells):
                    sys.exit("Room %d: from %s the door '%s' cannot be reached" % (self.n, name, ch))

    # ---- the map
    def save(self, extra=()):
        self.doors()
        self.things()
        for make in extra:
            make(self)
        self.check()
        W, H = self.w + 2 * MARGIN_X, self.h + 2 * MARGIN_Y
        floor, walls = [0] * (W * H), [WALL_TOP] * (W * H)
        for r in range(self.h):
            for c in range(self.w):
                i = (r + MARGIN_Y) * W + c + MARGIN_X
                walls[i] = self.wall_tile(c, r)
                if self.char(c, r) != "#" or self.face(c, r):
                    floor[i] = FLOOR_SHADOW if self.face(c, r - 1) else self.rng.choice(FLOORS)
        write_map(self.n, W, H, floor, walls, self.objects, self.next_id)


def write_map(n, W, H, floor, walls, objects, next_id):
    doc = {"compressionlevel": -1, "type": "map", "version": "1.10", "tiledversion": "1.10.2",
           "orientation": "orthogonal", "renderorder": "right-down", "infinite": False,
           "width": W, "height": H, "tilewidth": 16, "tileheight": 16,
           "nextlayerid": 4, "nextobjectid": next_id, "backgroundcolor": "#120e1c",
           "properties": [prop("TilemapUpdater", True), prop("origin", "[%d, %d]" % (-MARGIN_X, MARGIN_Y))],
           "tilesets": [{"firstgid": 1, "source": "../tiles/cave.tsj"}],
           "layers": [
               {"id": 1, "name": "Floor", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
                "opacity": 1, "visible": True, "data": floor},
               {"id": 2, "name": "Walls", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
                "opacity": 1, "visible": True, "data": walls},
               {"id": 3, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                "opacity": 1, "visible": True, "objects": objects}]}
    path = ROOT / "rooms" / ("Room %d.tmj" % n)
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print("wrote", path.name)


def fill_room1():
    """Room 1 keeps its hand-made layout; only the rock round it is added, once."""
    path = ROOT / "rooms" / "Room 1.tmj"
    doc = json.loads(path.read_text())
    if any(p["name"] == "origin" for p in doc.get("properties", [])):
        print("kept", path.name, "(its rock is there)")
        return
    w, h = doc["width"], doc["height"]
    W, H = w + 2 * MARGIN_X, h + 2 * MARGIN_Y
    for layer in doc["layers"]:
        if layer["type"] == "tilelayer":
            outside = WALL_TOP if layer["name"] == "Walls" else 0
            data = [outside] * (W * H)
            for r in range(h):
                data[(r + MARGIN_Y) * W + MARGIN_X:(r + MARGIN_Y) * W + MARGIN_X + w] = layer["data"][r * w:(r + 1) * w]
            layer.update(width=W, height=H, data=data)
        else:
            for o in layer["objects"]:
                o["x"] += MARGIN_X * 16
                o["y"] += MARGIN_Y * 16
    doc.update(width=W, height=H)
    doc["properties"] = doc.get("properties", []) + [prop("origin", "[%d, %d]" % (-MARGIN_X, MARGIN_Y))]
    path.write_text(json.dumps(doc, indent=1) + "\n")
    print("wrote", path.name)


# ---- the rooms, in the order of the chain

def room2():
    # Slimes: one waits by the way out of the first cave, three more in the big cave after it.
    # Rocks shut a side cave with a heart and a statue that drops one.
    return Room(2, [
        "######################################",
        "######################################",
        "##..........##########################",
        "##..........##..............S.......##",
        "#<..........##......................##",
        "#<..........##..........S...........##",
        "#<..............................##..##",
        "##.........S....................##..##",
        "##..........##......................##",
        "######RR######......######..........##",
        "##.H....######......######..........##",
        "##......##..............##..........>#",
        "##......##..............##..........>#",
        "##......##..........S...............>#",
        "##..B...##..........................##",
        "##......##..........................##",
        "######################################",
        "######################################",
    ], west=1, east=3)


def room3():
    # Bats: a statue in the first cave keeps the place before the fight. The only way on
    # crosses the hall, from its south-west corner to the door high in the north-east, past two
    # bats and a slime among stalagmites and the third bat up by the door.
    return Room(3, [
        "########################################",
        "########################################",
        "##.........##########.................##",
        "##.........##########.....P...........##",
        "#<.........~~~~~~~~~~.................>#",
        "#<.........~~~~~~~~~~.................>#",
        "#<.........~~~~~~~~~~.........t.......>#",
        "##.........~~~~~~~~~~.........##########",
        "##....t....####.....Y.........##########",
        "##...c.....####....t....##....##########",
        "##.........####.........##....##########",
        "######..#######....P..........##########",
        "######..#######...............##########",
        "##.H....#######..........S....##########",
        "##..................t.........##########",
        "##.......................P....##########",
        "########################################",
        "########################################",
    ], {"Y": ("scenery", 2)}, west=2, east=4)


def room4():
    # Spitter bulbs: one alone in the first cave, then two in a hall where the red field throws them
    # back and the gold one holds them; the orb rolls between.
    return Room(4, [
        "########################################",
        "########################################",
        "##................######################",
        "##..........T.....######################",
        "##................######################",
        "#<................######################",
        "#<................######################",
        "#<................######################",
        "######....##############################",
        "######....##......H.........R.......####",
        "######....##........................####",
        "######....##....A.......O.......F...####",
        "##..................................####",
        "##..............T.......T...........>###",
        "##..................................>###",
        "##.......ooo........................>###",
        "########################################",
        "########################################",
    ], west=3, east=5)


def room5():
    # Keys: a keyholder and a bat carrying a key; both locks (the way on and the heart vault)
    # open once both are dead. The statue keeps the place without saving.
    return Room(5, [
        "########################################",
        "########################################",
        "##........##############################",
        "##........##...................#########",
        "#<........##...................#########",
        "#<.............................#########",
        "#<.............................X.....>##",
        "##........##...................#.....>##",
        "##....r...##...................#.....>##",
        "##........##.........k.........#########",
        "####..######...................#########",
        "####..######...................##H..H###",
        "##........##...................X.....###",
        "##........##.......K...........##H..H###",
        "##.............................#########",
        "##.............................#########",
        "########################################",
        "########################################",
    ], west=4, east=6)


def room6():
    # The rock golem: the sword cannot hurt it, so the spike balls must. One ball and a stalagmite
    # show the trick by the entrance; the statue before the way on saves before the miniboss.
    return Room(6, [
        "##########################################",
        "##########################################",
        "##.........#######################......##",
        "##.........#######################...c..##",
        "#<....b....##....................#......##",
        "#<.........##....................#......##",
        "#<....t..........##........##...........>#",
        "##...............##........##...........>#",
        "##.........##........G..................>#",
        "##.........##...b.........b......#########",
        "##.........##....................#########",
        "##.........##....##........##....#########",
        "##.........##....##...b....##....#########",
        "##.........##....................#########",
        "##.H.......##....................#########",
        "##.........##....................#########",
        "##########################################",
        "##########################################",
    ], west=5, east=7)


def room7():
    # The miniboss in a round arena with two slimes; pillars to get round. It carries the key of
    # the lock on the way on, so the fight must be won; the hearts wait behind the lock.
    return Room(7, [
        "##########################################",
        "##########################################",
        "##......##################################",
        "##......##......................##########",
        "#<......##.....S................##########",
        "#<..............................##########",
        "#<......##.......##.......##....##########",
        "##......##.......##.......##....##....####",
        "##......##..........m...........##.....###",
        "##......##......................##.....>##",
        "##..B...##.......##.......##....X......>##",
        "##......##.......##.......##....##.....>##",
        "##......##......................##.H...###",
        "##......##......................##...H.###",
        "##......##..........S...........##....####",
        "##..............................##########",
        "##########################################",
        "##########################################",
    ], west=6, east=8)


def room8():
    # Everything at once round the collector; the slime with the key keeps the lock on the way to
    # the boss shut. Past the lock: hearts and the statue that saves before the boss.
    return Room(8, [
        "############################################",
        "############################################",
        "##..........#######################........#",
        "##..........#######################........#",
        "#<..........##.................###....c....#",
        "#<..........##......P..........###........>#",
        "#<.............................X..........>#",
        "##..........##.................###........>#",
        "##..........##..........C......###..H.H....#",
        "######..######.................#############",
        "######..######.................#############",
        "##..........##.....j...........#############",
        "##.H.....................T.....#############",
        "##.................S...........#############",
        "##..........##.................#############",
        "##..........##.................#############",
        "############################################",
        "############################################",
    ], west=7, east=9)


def room9():
    # The boss room: the hermit by the entrance, the cut scene as the player steps in, and the
    # Luminary in a wide hall with pillars to break its charges.
    r = Room(9, [
        "################################################",
        "################################################",
        "##.........#####################################",
        "##.........##................................###",
        "#<.........##................................###",
        "#<...........................................###",
        "#<.....N.......##.......##..........##.......###",
        "##.........##..##.......##..........##.......###",
        "##...H.....##................................###",
        "##.........##..............L.................###",
        "##.........##................................###",
        "#############..##.......##..........##.......###",
        "#############..##.......##..........##.......###",
        "#############....................H...........###",
        "#############................................###",
        "################################################",
        "################################################",
    ], west=8)
    return r, [lambda room: room.place("Cut Scene", 1, 1),
               lambda room: trigger(room, 12.5, 5.5, "[1, 3]")]


def trigger(room, x, y, size):
    o = room.place("Cut Scene Trigger", x, y)
    o["properties"].append(prop("BoxCollider.size", size))


if __name__ == "__main__":
    fill_room1()
    for make in (room2, room3, room4, room5, room6, room7, room8, room9):
        made = make()
        room, extra = made if isinstance(made, tuple) else (made, ())
        room.save(extra)
