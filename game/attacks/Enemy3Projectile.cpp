/*
 * Launches a shot once, from its own rotation, and hands its contacts to the shared break. The
 * impulse is computed at start, so a later change of shootSpeed no longer affects the flight.
 */
#include "game/attacks/Enemy3Projectile.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/attacks/Shot.h"

namespace game {

void Enemy3Projectile::onStart() {
    auto* body = object().get<engine::RigidBody>();
    if (!body) throw engine::MissingObject("the rigid body of '" + object().name + "'");
    // Degrees to radians: a rotation of 90 gives a direction of about (0, 1), so the impulse is
    // about (0, shootSpeed).
    float radians = object().rotation() * 3.14159265358979f / 180.0f;
    body->addImpulse(engine::Vec2{std::cos(radians), std::sin(radians)} * shootSpeed);
}

void Enemy3Projectile::onCollisionEnter(engine::SceneObject& /*other*/) { Hit(); }

void Enemy3Projectile::Hit() { breakShot(*this, particles); }

void Enemy3Projectile::describe(engine::Fields<Enemy3Projectile>& f) {
    f.field("particles", &Enemy3Projectile::particles)
        .field("dmg", &Enemy3Projectile::dmg)
        .field("damagePlayer", &Enemy3Projectile::damagePlayer)
        .field("shootSpeed", &Enemy3Projectile::shootSpeed);
}

}  // namespace game
