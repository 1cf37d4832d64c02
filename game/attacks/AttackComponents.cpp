// Projectiles, lasers and the boss attack: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/attacks/Enemy3Projectile.h"

namespace game {

void registerAttackComponents() {
    engine::registerComponent<Enemy3Projectile>("Enemy3Projectile");
}

}  // namespace game
