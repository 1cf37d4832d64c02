// Enemies: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/enemies/AttractOrb.h"
#include "game/enemies/BossHealthBar.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Enemy1Animator.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyKeyHolder.h"
#include "game/enemies/Spikeball.h"

namespace game {

void registerEnemyComponents() {
    using engine::registerComponent;
    registerComponent<Spikeball>("Spikeball");
    registerComponent<AttractOrb>("AttractOrb");
    registerComponent<Enemy>("Enemy");
    registerComponent<Enemy1Animator>("Enemy1Animator");
    registerComponent<EnemyAnimator>("EnemyAnimator");
    registerComponent<EnemyKeyHolder>("EnemyKeyHolder");
    registerComponent<BossHealthBar>("BossHealthBar");
}

}  // namespace game
