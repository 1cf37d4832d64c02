// Enemies: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/enemies/AttractOrb.h"
#include "game/enemies/Spikeball.h"

namespace game {

void registerEnemyComponents() {
    using engine::registerComponent;
    registerComponent<Spikeball>("Spikeball");
    registerComponent<AttractOrb>("AttractOrb");
}

}  // namespace game
