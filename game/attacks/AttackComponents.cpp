// Projectiles, lasers and the boss attack: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/attacks/Enemy3Projectile.h"
#include "game/attacks/Laser.h"
#include "game/attacks/LaserIndicator.h"
#include "game/attacks/LuminaryAnimator.h"
#include "game/attacks/LuminaryAttack.h"
#include "game/attacks/SmokeController.h"
#include "game/attacks/Spit.h"

namespace game {

void registerAttackComponents() {
    using engine::registerComponent;
    registerComponent<Spit>("Spit");
    registerComponent<Enemy3Projectile>("Enemy3Projectile");
    registerComponent<LaserIndicator>("LaserIndicator");
    registerComponent<Laser>("Laser");
    registerComponent<LuminaryAttack>("LuminaryAttack");
    registerComponent<LuminaryAnimator>("LuminaryAnimator");
    registerComponent<SmokeController>("SmokeController");
}

}  // namespace game
