#pragma once
#include <string>

#include "game/enemies/Enemy.h"
#include "game/attacks/Enemy3Projectile.h"
#include "tests/game/player/PlayerWorld.h"

namespace testing_support {

// The first room's cast with the player at the origin, plus enemies built in code and a shot
// template that counts as an enemy projectile.
struct EnemyWorld : PlayerWorld {
    EnemyWorld() {
        h.world.random.seed(20240611u);
        h.world.templates().define("Prefabs/Test Shot", engine::json::parse(R"({
            "name": "Test Shot", "layer": "EnemyProjectile",
            "components": [
                {"type": "RigidBody", "mass": 1},
                {"type": "CircleCollider", "radius": 0.1},
                {"type": "Enemy3Projectile"}
            ]})"));
        h.world.templates().define("Prefabs/Test Corpse", engine::json::parse(R"({
            "name": "Test Corpse", "tag": "Enemy", "layer": "Enemy",
            "components": [
                {"type": "RigidBody", "mass": 1},
                {"type": "Enemy", "enemyType": "ENEMY1_CORPSE", "canDie": false, "damagePlayer": false}
            ]})"));
        h.world.templates().define("Prefabs/Test Smoke", engine::json::parse(R"({"name": "Test Smoke"})"));
    }

    // An enemy of `kind` at `at` that does nothing on its own unless a test turns it on: no
    // dash pending, no shot pending. `collider` off lets it stand right on the player.
    game::Enemy& enemy(game::Enemy_Type kind, engine::Vec2 at, auto&& init, bool collider = true) {
        auto& o = h.world.create("Enemy");
        o.tag = "Enemy";
        o.layer = h.world.layers.indexOf("Enemy");
        o.localPosition = at;
        o.add<engine::RigidBody>([](engine::RigidBody& rb) { rb.mass = 1; });
        if (collider) o.add<engine::CircleCollider>([](engine::CircleCollider& c) { c.radius = 0.3f; });
        o.add<engine::AudioSource>();
        auto& e = o.add<game::Enemy>([&](game::Enemy& en) {
            en.enemyType = kind;
            en.dashCD = 1000;
            en.shootCD = 1000;
            en.projectile = {"Prefabs/Test Shot"};
            en.corpse = {"Prefabs/Test Corpse"};
            en.myParticles = {"Prefabs/Test Smoke"};
            en.audioAttack = {{"sounds/spit.wav"}};
            en.audioHit = {{"sounds/enemy_hit.wav"}};
            en.audioCollision = {{"sounds/rock_hit.wav"}};
            en.audioDeath = {{"sounds/enemy_death.wav"}};
            init(en);
        });
        return e;
    }
    game::Enemy& enemy(game::Enemy_Type kind, engine::Vec2 at) {
        return enemy(kind, at, [](game::Enemy&) {});
    }

    int shots() const { return static_cast<int>(h.world.findAll<game::Enemy3Projectile>().size()); }
    int named(const std::string& name) const {
        int n = 0;
        for (auto* root : h.world.roots())
            root->forEachInSubtree([&](engine::SceneObject& o) { n += o.name == name && !o.destroyPending(); });
        return n;
    }
    static engine::Vec2 velocityOf(game::Enemy& e) { return e.object().require<engine::RigidBody>().velocity(); }
};

}  // namespace testing_support
