/*
 * Copies a room's live enemies, rocks, hearts, spike balls, droppers and statues into a record's
 * lists, and later replaces the live objects with new ones made from those lists. Capturing skips
 * objects that are on their way out and, for a checkpoint, moves enemies near the player out of
 * reach in the record. Rebuilding first notes each placed statue's save setting, then marks the
 * old objects for removal, then places the remembered ones and writes their values. One
 * lists-of-references type lets the same code serve both record types, and the kind passed in must
 * be the same for capture and rebuild.
 */
#include "game/state/RoomMemory.h"

#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "game/player/Player.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyKeyHolder.h"
#include "game/enemies/Spikeball.h"
#include "game/hazards/CheckPointController.h"
#include "game/hazards/Rock.h"
#include "game/player/HealthDropper.h"
#include "game/player/HealthItem.h"
#include "game/state/GameData.h"

namespace game {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

Vec3 onFloor(Vec2 p) { return {p.x, p.y, 0}; }

SceneObject& place(engine::World& world, const char* path, Vec2 at) {
    return world.templates().instantiate(path, onFloor(at));
}

// The position a record keeps: checkpoints take the body's, which leads the object by a step.
Vec2 positionOf(const SceneObject& object, Memory kind) {
    // A checkpoint's object without a rigid body falls through to the object's own position.
    if (kind == Memory::Checkpoint)
        if (auto* body = object.get<engine::RigidBody>()) return body->position();
    return object.position().xy();
}

// A checkpoint must not bring the player back beside an enemy already on it: one within reach of
// the player is recorded where it first stood, or else pushed out of reach, wherever the floor
// allows, and with its dash and shot timers run back, so it strikes no sooner than a fresh one.
void settleOutOfReach(const Enemy& e, enemySaveData& r) {
    // Leaves the record untouched when the enemy has no player to measure from, or can neither
    // hurt by touch nor shoot.
    if (!e.player || !(e.damagePlayer || e.shoot)) return;  // corpses lie where they are
    const SceneObject& p = e.player->object();
    // The body's position is preferred here as in positionOf, so both ends of the distance come
    // from the same source.
    const Vec2 at = e.player->rb ? e.player->rb->position() : p.position().xy();
    // One unit of margin beyond the attack distance: an attDist of 4 gives a reach of 5, and an
    // enemy exactly 5 away still counts as within it.
    const float reach = e.attDist + 1;
    if (Vec2::distance(r.pos, at) > reach) return;
    // Reset before the search for a spot, so the timers start over even when no spot turns out to
    // be free.
    r.dashTimer = 0;
    r.shootTimer = 0;
    // May be null in a room without a tile map collider; then distance alone decides whether a
    // spot is free.
    auto* walls = e.world().findFirst<engine::TileMapCollider>();
    auto free = [&](Vec2 spot) { return Vec2::distance(spot, at) > reach && !(walls && walls->isSolidAt(spot)); };
    Vec2 away = r.pos - at;
    // An enemy standing on the player has no direction to be pushed in, and dividing by its
    // near-zero length would spoil the position, so it goes along +x.
    away = away.magnitude() > 0.001f ? away / away.magnitude() : Vec2{1, 0};
    // First free spot wins: home, then the enemy's own side, then the opposite one. With the
    // player at (10, 0), the enemy at (12, 0) and a reach of 5, the pushes try (15.5, 0) and then
    // (4.5, 0). Without a home the first candidate is the current position, which is within reach
    // and fails. If none is free, the position stays.
    for (Vec2 spot : {e.home.value_or(r.pos), at + away * (reach + 0.5f), at - away * (reach + 0.5f)})
        if (free(spot)) {
            r.pos = spot;
            return;
        }
}

// Mirror of writeBack in GameData.cpp: a field added here comes back only if it is written there
// too, and reaches the save file only if visitFields names it.
enemySaveData recordEnemy(const Enemy& e, Memory kind) {
    const SceneObject& o = e.object();
    enemySaveData r;
    r.pos = positionOf(o, kind);
    r.enemyType = e.enemyType;
    // The key is a child object of its own, so only its presence is kept; rebuild makes a new one.
    r.hasKey = o.getInChildren<EnemyKeyHolder>(true) != nullptr;
    r.health = e.hp;
    r.knockback = e.knockback;
    r.deathTimer = e.deathTimer;
    r.speed = e.speed;
    r.evadeDist = e.evadeDist;
    r.attDist = e.attDist;
    r.dashRandCD = e.dashRandCD;
    r.dashCD = e.dashCD;
    r.dashSpeed = e.dashSpeed;
    r.dashTimer = e.dashTimer;
    r.shootRandCD = e.shootRandCD;
    r.shootCD = e.shootCD;
    r.shootSpeed = e.shootSpeed;
    r.shootTimer = e.shootTimer;
    r.shootDelay = e.shootDelay;
    r.isHitCD = e.isHitCD;
    r.isHitTimer = e.isHitTimer;
    r.dist = e.dist;
    r.dmg = e.dmg;
    r.canDie = e.canDie;
    r.isHit = e.isHit;
    r.damagePlayer = e.damagePlayer;
    r.dash = e.dash;
    r.shoot = e.shoot;
    r.randPLimit = e.randPLimit;
    r.pBase = e.pBase;
    // Without a body, mass and drag keep the record's defaults.
    if (auto* body = o.get<engine::RigidBody>()) {
        r.mass = body->mass;
        r.lineardrag = body->linearDrag;
    }
    if (auto* sprite = o.getInChildren<engine::SpriteRenderer>(true)) r.color = sprite->color;
    r.scalex = o.localScale.x;
    r.scaley = o.localScale.y;
    r.scalez = o.localScale.z;
    // Must come last: it reads the recorded position and overwrites it and two timers. It changes
    // the record, not the live enemy.
    if (kind == Memory::Checkpoint) settleOutOfReach(e, r);
    return r;
}

SpikeBallSaveData recordSpikeball(const Spikeball& s, Memory kind) {
    const SceneObject& o = s.object();
    SpikeBallSaveData r;
    r.dmg = s.dmg;
    r.kb = s.knockback;
    r.dist = s.dist;
    r.pos = positionOf(o, kind);
    // For a checkpoint, color and scale stay at the record's defaults, and rebuild skips them for
    // the same kind.
    if (kind == Memory::RoomSnapshot) {
        if (auto* sprite = o.get<engine::SpriteRenderer>()) r.color = sprite->color;
        r.scale = o.localScale;
    }
    return r;
}

CheckPointSaveData recordStatue(const CheckPointController& c) {
    CheckPointSaveData r;
    // The record describes the statue, the controller's parent.
    const SceneObject& statue = c.object().parent() ? *c.object().parent() : c.object();
    // The object's position is used for both kinds of memory, the same one authoredStatues reads,
    // so that the two can be matched.
    r.pos = statue.position().xy();
    r.isUsed = c.isUsed;
    auto* sprite = statue.get<engine::SpriteRenderer>();
    // A statue without a sprite is recorded as not visible.
    r.visable = sprite && sprite->enabled();
    return r;
}

void removeRememberedObjects(engine::World& world) {
    // Collected before anything goes, in the order the kinds are removed.
    auto balls = world.findAll<Spikeball>();
    auto hearts = world.findAll<HealthItem>();
    auto enemies = world.findAll<Enemy>();
    auto rocks = world.findAll<Rock>();
    auto droppers = world.findAll<HealthDropper>();
    for (auto* c : balls) world.destroy(c->object());
    for (auto* c : hearts) world.destroy(c->object());
    for (auto* c : enemies) world.destroy(c->object());
    for (auto* c : rocks) world.destroy(c->object());
    for (auto* c : droppers) world.destroy(c->object());
    // The controller may sit on a child of the statue, so the parent goes; destroying the child
    // alone would leave the statue standing.
    for (auto* c : world.findAll<CheckPointController>())
        world.destroy(c->object().parent() ? *c->object().parent() : c->object());
}

// The six lists of a room snapshot or of a checkpoint, whichever order the record keeps them in.
template <bool Const>
struct ListsOf {
    // Passes the record's constness on to its vectors, so one struct serves capture, which
    // appends, and rebuild, which only reads.
    template <class T>
    using List = std::conditional_t<Const, const std::vector<T>, std::vector<T>>;
    List<enemySaveData>& esa;
    List<rockSaveData>& rocks;
    List<healthItemSaveData>& hearts;
    List<SpikeBallSaveData>& balls;
    List<ItemDropperSaveData>& droppers;
    List<CheckPointSaveData>& statues;
};

// The braces fill ListsOf by position, so this order must follow its members. The element types
// all differ, so a swap fails to compile.
template <class Record>
ListsOf<std::is_const_v<Record>> listsOf(Record& r) {
    return {r.esa_list, r.rock_list, r.healthItemSaveDatas, r.spikeBall_list, r.idsd_list, r.cpsd_list};
}

// Objects already on their way out are not part of the room any more: an enemy killed this frame is
// remembered by its corpse alone.
template <class T>
bool leaving(const T* c) {
    return c->object().destroyPending();
}
// A dying enemy may not be marked for destruction yet, so its own flag is checked as well.
template <>
bool leaving(const Enemy* e) {
    return e->dying || e->object().destroyPending();
}

// Appends without clearing, so the lists should be empty on entry or earlier entries stay beside
// the new ones.
void capture(engine::World& world, ListsOf<false> into, Memory kind) {
    auto enemies = world.findAll<Enemy>();
    auto rocks = world.findAll<Rock>();
    auto hearts = world.findAll<HealthItem>();
    auto balls = world.findAll<Spikeball>();
    auto droppers = world.findAll<HealthDropper>();
    auto statues = world.findAll<CheckPointController>();

    for (auto* s : balls) if (!leaving(s)) into.balls.push_back(recordSpikeball(*s, kind));
    for (auto* h : hearts) if (!leaving(h)) into.hearts.push_back({h->health, h->object().position().xy()});
    for (auto* e : enemies) if (!leaving(e)) into.esa.push_back(recordEnemy(*e, kind));
    for (auto* r : rocks) if (!leaving(r)) into.rocks.push_back({r->hp, r->hpMax, r->lostHealth, r->object().position().xy()});
    for (auto* d : droppers) if (!leaving(d)) into.droppers.push_back({d->type, d->drop, d->particles, d->object().position().xy()});
    for (auto* c : statues) if (!leaving(c)) into.statues.push_back(recordStatue(*c));
}

// Whether taking a statue writes the save is the room's own setting, not part of any record: the
// statues the room has just placed say it, by where they stand, before they make way for the
// remembered ones (all re-created from the one template).
struct AuthoredStatue {
    Vec2 at;
    bool savecheck;
};
std::vector<AuthoredStatue> authoredStatues(engine::World& world) {
    std::vector<AuthoredStatue> found;
    for (auto* c : world.findAll<CheckPointController>()) {
        const SceneObject& statue = c->object().parent() ? *c->object().parent() : c->object();
        found.push_back({statue.position().xy(), c->savecheck});
    }
    return found;
}

void rebuild(engine::World& world, ListsOf<true> from, Memory kind) {
    // Taken before any remembered statue is placed, or the template's own savecheck would be
    // mistaken for the room's setting.
    const auto authored = authoredStatues(world);
    removeRememberedObjects(world);

    for (const auto& r : from.balls) {
        SceneObject& o = place(world, "Prefabs/Spikeball", r.pos);
        auto& ball = o.require<Spikeball>();
        ball.dmg = r.dmg;
        ball.dist = r.dist;
        ball.knockback = r.kb;
        // Matches the condition in recordSpikeball; without it a checkpoint's default color and
        // scale would overwrite the template's.
        if (kind == Memory::RoomSnapshot) {
            if (auto* sprite = o.get<engine::SpriteRenderer>()) sprite->color = r.color;
            o.localScale = r.scale;
        }
    }
    for (const auto& r : from.hearts) place(world, "Prefabs/Heart", r.pos).require<HealthItem>().health = r.Health;
    for (const auto& r : from.droppers) {
        // Droppers of other types are recorded and removed like the rest, but not placed again
        // here.
        if (r.type != Dropper::BROWNSTATUE) continue;
        auto& dropper = place(world, "Prefabs/brownstatue", r.pos).require<HealthDropper>();
        dropper.type = r.type;
        dropper.drop = r.drop;
        dropper.particles = r.particles;
    }
    for (const auto& r : from.statues) {
        SceneObject& statue = place(world, "Prefabs/statue", r.pos);
        if (auto* controller = statue.getInChildren<CheckPointController>(true)) {
            controller->isUsed = r.isUsed;
            // Matched by position with a small tolerance: a statue authored at (3, 2) matches a
            // record at (3, 2), but not one at (3.02, 2). Without a match the template's savecheck
            // stands.
            for (const auto& a : authored)
                if (Vec2::distance(a.at, r.pos) < 0.01f) controller->savecheck = a.savecheck;
        }
        if (auto* sprite = statue.get<engine::SpriteRenderer>()) sprite->setEnabled(r.visable);
    }
    for (const auto& r : from.rocks) {
        auto& rock = place(world, "Prefabs/Rock", r.pos).require<Rock>();
        rock.hp = r.hp;
        rock.hpMax = r.hpMax;
        rock.lostHealth = r.losthp;
    }
    for (const auto& r : from.esa) {
        // Null for a kind that is not rebuilt; its record is then passed over.
        SceneObject* enemy = GameData::createEnemy(world, r);
        // Kinds with the OwnKey trait are left out, though their record may say hasKey, so no
        // second key is added.
        if (enemy && r.hasKey && !hasTrait(r.enemyType, EnemyTrait::OwnKey))
            world.templates().instantiate("Prefabs/EnemyKey", *enemy);
    }
}

}  // namespace

template <class Record>
void captureRoom(engine::World& world, Record& into, Memory kind) {
    capture(world, listsOf(into), kind);
}

// The const record selects the read-only form of the lists.
template <class Record>
void rebuildRoom(engine::World& world, const Record& from, Memory kind) {
    rebuild(world, listsOf(from), kind);
}

// The template bodies are visible only in this source file, so each record type used elsewhere
// needs its instantiations here; a new one without them fails at link time.
template void captureRoom<roomSaveData>(engine::World&, roomSaveData&, Memory);
template void captureRoom<Checkpoint>(engine::World&, Checkpoint&, Memory);
template void rebuildRoom<roomSaveData>(engine::World&, const roomSaveData&, Memory);
template void rebuildRoom<Checkpoint>(engine::World&, const Checkpoint&, Memory);

}  // namespace game
