/*
 * Turns two layer names into indices and switches off two pairs in the world's physics service,
 * leaving every other pair as it was.
 */
#include "game/CollisionLayers.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void setUpCollisionLayers(engine::World& world) {
    auto& physics = world.requireService<engine::PhysicsWorld>();
    int enemy = world.layers.indexOf("Enemy");
    int shot = world.layers.indexOf("EnemyProjectile");
    physics.setLayersCollide(shot, enemy, false);
    physics.setLayersCollide(shot, shot, false);
}

}  // namespace game
