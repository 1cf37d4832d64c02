#!/usr/bin/env python3
"""Lays out rooms 2 to 9 as Tiled maps (content/rooms/Room N.tmj).

The rooms are edited in Tiled afterwards; this only writes the first cut, so it refuses to touch a
room that exists unless given --force. Every room shares one frame: a hall along the top (rows 4-6)
that joins the west and east doors, a broken wall below it, and the arena (rows 8-16) where the
fights are. Door ids are the two room numbers, from then to: the door in Room 2 that leads to
Room 3 is 23, and Room 3 holds the spawn point SP23 beside its west door.
"""
import json, random, sys
from pathlib import Path

W, H = 32, 20
HALL = (4, 6)
ROOT = Path(__file__).resolve().parent.parent / "content" / "rooms"

# Tile gids (cave.tsj id + 1).
WALL_TOP, FACE, FACE_CRACKED, FACE_CRYSTAL, FACE_TORCH, FACE_MOSS = 9, 10, 11, 12, 13, 24
EDGE_N, EDGE_E, EDGE_S, EDGE_W = 17, 18, 19, 20
WATER, PIT, RUNE = 21, 22, 23
OUTER_NW, OUTER_NE = 25, 26
INNER_NE, INNER_SW, INNER_SE, INNER_NW = 30, 31, 32, 29
OPEN_E, OPEN_W = 34, 35


class Room:
    def __init__(self, n, seed):
        self.n = n
        self.rng = random.Random(seed)
        self.floor = [self.rng.choice([1, 2, 3, 4, 5, 1, 2, 3, 4, 7] * 4 + [37]) for _ in range(W * H)]
        self.walls = [0] * (W * H)
        self.objects = []
        self.next_id = 1
        for r in range(H):
            for c in range(W):
                if r < 2 or r > 17 or c < 2 or c > 29:
                    self.set(c, r, WALL_TOP)
        for c in range(3, 29):
            self.set(c, 2, EDGE_S)
            self.set(c, 3, self.rng.choice([FACE, FACE, FACE, FACE_CRACKED, FACE_MOSS, FACE_CRYSTAL]))
            self.set(c, 17, EDGE_N)
        for r in range(3, 17):
            self.set(2, r, EDGE_E)
            self.set(29, r, EDGE_W)
        self.set(2, 2, INNER_SE)
        self.set(29, 2, INNER_SW)
        self.set(2, 17, INNER_NW)
        self.set(29, 17, INNER_NE)
        # The wall between hall and arena, broken by two gaps.
        for c in range(3, 29):
            if c not in (9, 10, 21, 22):
                self.set(c, 7, FACE)
        for c in (6, 14, 24):
            self.set(c, 3, FACE_TORCH)
            self.inline("Torch Embers", c + 0.5, 3.3, TORCH)

    def set(self, c, r, gid):
        self.walls[r * W + c] = gid

    def fill(self, c0, r0, c1, r1, gid):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.set(c, r, gid)

    def pillar(self, c, r):
        self.set(c, r, OUTER_NW)
        self.set(c + 1, r, OUTER_NE)
        self.set(c, r + 1, FACE)
        self.set(c + 1, r + 1, FACE_CRACKED)

    def _obj(self, name, x, y, props, w=0, h=0, typ=""):
        o = {"id": self.next_id, "name": name, "type": typ, "x": round(x * 16, 2), "y": round(y * 16, 2),
             "width": w * 16, "height": h * 16, "rotation": 0, "visible": True}
        if not w:
            o["point"] = True
        o["properties"] = props
        self.next_id += 1
        self.objects.append(o)
        return o

    def place(self, template, x, y, name=None, **fields):
        """A template copy at tile coordinates (x right, y down, centre of the object)."""
        props = [{"name": "template", "type": "string", "value": "Prefabs/" + template}]
        for k, v in fields.items():
            props.append(prop(k.replace("__", "/").replace("_", "."), v))
        return self._obj(name if name is not None else template, x, y, props)

    def inline(self, name, x, y, description):
        return self._obj(name, x, y, [{"name": "json", "type": "string", "value": json.dumps(description)}], typ="Object")

    def door(self, to, east):
        c = 29 if east else 2
        self.set(c, 4, OPEN_E if east else OPEN_W)
        for r in (5, 6):
            self.set(c, r, 0)
        did = self.n * 10 + to
        o = self._obj("Door to Room %d" % to, c, HALL[0], [
            {"name": "template", "type": "string", "value": "Prefabs/Door"},
            prop("Door.doorID", did), prop("Door.goToScene", "Room %d" % to),
            prop("BoxCollider.size", "[1, 3]")], w=1, h=3)
        return o

    def spawn(self, from_room, east):
        did = from_room * 10 + self.n
        self.place("Spawn Point", 27.5 if east else 4.5, 5.5, "SP%d" % did, SpawnPoint_spawnID=did)

    def save(self, extra_layers=()):
        doc = {"compressionlevel": -1, "type": "map", "version": "1.10", "tiledversion": "1.10.2",
               "orientation": "orthogonal", "renderorder": "right-down", "infinite": False,
               "width": W, "height": H, "tilewidth": 16, "tileheight": 16,
               "nextlayerid": 4, "nextobjectid": self.next_id, "backgroundcolor": "#120e1c",
               "properties": [prop("TilemapUpdater", True)],
               "tilesets": [{"firstgid": 1, "source": "../tiles/cave.tsj"}],
               "layers": [
                   {"id": 1, "name": "Floor", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
                    "opacity": 1, "visible": True, "data": self.floor},
                   {"id": 2, "name": "Walls", "type": "tilelayer", "width": W, "height": H, "x": 0, "y": 0,
                    "opacity": 1, "visible": True, "data": self.walls},
                   {"id": 3, "name": "Objects", "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                    "opacity": 1, "visible": True, "objects": self.objects}]}
        path = ROOT / ("Room %d.tmj" % self.n)
        if path.exists() and "--force" not in sys.argv:
            print("kept", path.name, "(use --force to rewrite it)")
            return
        path.write_text(json.dumps(doc, indent=1) + "\n")
        print("wrote", path.name)


def prop(name, v):
    t = "bool" if isinstance(v, bool) else "int" if isinstance(v, int) else "float" if isinstance(v, float) else "string"
    return {"name": name, "type": t, "value": v}


TORCH = {"name": "Torch Embers", "components": [{"type": "ParticleSystem", "sprite": "particles.png#2", "looping": True,
         "duration": 1, "rateOverTime": 7, "lifetimeMin": 0.6, "lifetimeMax": 1.2, "speedMin": 0.4, "speedMax": 0.9,
         "direction": 90, "spread": 40, "radius": 0.08, "drag": 0.6, "sizeStart": 0.75, "sizeEnd": 0.25,
         "startColor": "#ffd060ff", "endColor": "#ff402000", "sortingLayer": "Foreground"}]}


def scenery(room, x, y, frame):
    """A tall piece the player walks behind: see-through while the player is in its shade."""
    room.inline("Scenery", x, y, {"name": "Scenery", "components": [
        {"type": "SpriteRenderer", "sprite": "scenery.png#%d" % frame, "sortingLayer": "Foreground"},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.8, 2.2], "offset": [0, 0.3]},
        {"type": "DetailObject"}], "children": [
        {"name": "Shadow", "position": [0, -1.3, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "shadow.png#0", "sortingLayer": "Background", "order": 5},
            {"type": "ShadowScript"}]}]})


def keyed(room, template, x, y):
    """An enemy that carries a key to the room's lock."""
    room.inline(template, x, y, {"template": "Prefabs/" + template, "name": template,
                                "children": [{"template": "Prefabs/EnemyKey"}]})


def chain(room, last=9):
    if room.n > 1:
        room.door(room.n - 1, east=False)
        room.spawn(room.n - 1, east=False)
    if room.n < last:
        room.door(room.n + 1, east=True)
        room.spawn(room.n + 1, east=True)


def room2():
    r = Room(2, 2)
    chain(r)
    r.pillar(12, 11)
    r.pillar(20, 12)
    r.fill(5, 14, 8, 15, WATER)
    r.place("Enemy1", 13.5, 5.5)  # meets the player in the hall: the first fight
    r.place("Enemy1", 24.5, 15)
    r.place("Rock", 17.5, 9.5)
    r.place("Rock", 18.5, 9.5)
    r.place("Heart", 26.5, 9.5)
    scenery(r, 4.5, 10.5, 0)
    return r


def room3():
    r = Room(3, 3)
    chain(r)
    r.fill(12, 10, 18, 12, WATER)
    r.pillar(6, 11)
    r.pillar(24, 11)
    r.place("Enemy2", 9.5, 15.5)
    r.place("Enemy2", 21.5, 15.5)
    r.place("Enemy1", 15.5, 15.5)
    r.place("Stalagmite", 5.5, 9.5)
    r.place("Stalagmite", 26.5, 9.5)
    r.place("Stalagmite", 20.5, 9)
    r.place("Heart", 27.5, 15.5)
    scenery(r, 15.5, 14.5, 2)
    return r


def room4():
    r = Room(4, 4)
    chain(r)
    r.pillar(14, 11)
    r.fill(4, 15, 6, 16, PIT)
    r.place("Enemy3", 8.5, 15)
    r.place("Enemy3", 23.5, 15)
    r.place("AttractOrb", 15.5, 9.5)
    r.place("Attract Field", 8.5, 11.5)
    r.place("Repel Field", 23.5, 11.5)
    r.place("Rock", 26.5, 9.5)
    r.place("Heart", 15.5, 15.5)
    return r


def room5():
    r = Room(5, 5)
    chain(r)
    # A vault off the arena, shut by a lock that opens when both key carriers are dead.
    for rr in range(10, 17):
        r.set(22, rr, FACE)
    r.place("EnemyLock", 22.5, 12.5)
    r.place("Heart", 26, 12.5)
    r.place("Heart", 26, 14.5)
    r.place("Keyholder", 10.5, 15)
    keyed(r, "Enemy2", 16.5, 15.5)
    r.place("Enemy1", 6.5, 15.5)
    r.place("statue", 17.5, 9.3, "Resting Statue", Checkpoint__CheckPointController_savecheck=False)
    scenery(r, 5.5, 10.5, 0)
    return r


def room6():
    r = Room(6, 6)
    chain(r)
    r.pillar(7, 11)
    r.pillar(24, 11)
    r.place("EnemyRock", 16.5, 15)
    r.place("Spikeball", 11.5, 12)
    r.place("Spikeball", 21.5, 12)
    r.place("Stalagmite", 4.5, 15.5)
    r.place("Rock", 27.5, 15.5)
    r.place("statue", 26.5, 4.3)  # before the miniboss
    r.place("Heart", 4.5, 9.5)
    return r


def room7():
    r = Room(7, 7)
    chain(r)
    r.pillar(5, 10)
    r.pillar(25, 10)
    r.fill(13, 9, 18, 9, WATER)
    r.place("Enemy1 MiniBoss Variant", 15.5, 15.5)
    r.place("Enemy1", 8.5, 16)
    r.place("Enemy1", 23.5, 16)
    r.place("Heart", 27.5, 14)
    r.place("Heart", 27.5, 15.5)
    r.place("brownstatue", 4.5, 15.5)
    return r


def room8():
    r = Room(8, 8)
    chain(r)
    r.pillar(11, 12)
    r.fill(20, 11, 23, 12, WATER)
    r.place("Collector", 15.5, 15.5)
    r.place("Enemy2", 7.5, 15.5)
    r.place("Enemy3", 25.5, 15.5)
    keyed(r, "Enemy1", 19.5, 16)
    r.place("Heart", 4.5, 9.5)
    r.place("Heart", 27.5, 9.5)
    r.place("statue", 16, 4.3)  # before the boss, in the hall where nobody misses it
    scenery(r, 27.5, 14.5, 2)
    return r


def room9():
    r = Room(9, 9)
    chain(r)
    r.pillar(6, 10)
    r.pillar(24, 10)
    r.pillar(6, 14)
    r.pillar(24, 14)
    r.place("Luminary", 15.5, 13, "Luminary")
    r.place("Cut Scene", 1, 1)
    t = r.place("Cut Scene Trigger", 7.5, 5.5)
    t["properties"].append(prop("BoxCollider.size", "[1, 3]"))
    r.place("NPC", 4.5, 4.6)
    r.place("Heart", 27.5, 16)
    return r


if __name__ == "__main__":
    # Room 1, with the objects that live for the whole game, is authored by hand.
    for make in (room2, room3, room4, room5, room6, room7, room8, room9):
        make().save()
