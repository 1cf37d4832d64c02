// Cut scene, NPC, scenery and fades: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"

namespace game {

void registerSceneryComponents() {}

}  // namespace game
