// Force fields, rocks, stalagmites, locks and checkpoint statues: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/hazards/AttractEnemy.h"
#include "game/hazards/CheckPointController.h"
#include "game/hazards/EnemyLock.h"
#include "game/hazards/RepelEnemy.h"
#include "game/hazards/Rock.h"
#include "game/hazards/Stalagmite.h"
#include "game/hazards/StatueAnimator.h"

namespace game {

void registerHazardComponents() {
    using engine::registerComponent;
    registerComponent<AttractEnemy>("AttractEnemy");
    registerComponent<RepelEnemy>("RepelEnemy");
    registerComponent<Rock>("Rock");
    registerComponent<Stalagmite>("Stalagmite");
    registerComponent<EnemyLock>("EnemyLock");
    registerComponent<CheckPointController>("CheckPointController");
    registerComponent<StatueAnimator>("StatueAnimator");
}

}  // namespace game
