#pragma once

namespace engine {
class World;
}

namespace game {

// The game's collision matrix, set once on a world before anything of a room is built: the game's
// start-up and the behaviour tests both call it, so they collide alike.
//   "Enemy"            enemies and corpses
//   "EnemyProjectile"  everything an enemy shoots: it spawns inside its shooter, so it ignores
//                      enemies and the other shots of its volley
// Every other pair of layers collides.
void setUpCollisionLayers(engine::World& world);

}  // namespace game
