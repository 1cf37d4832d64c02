// Force fields, rocks, stalagmites, locks and checkpoint statues: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"

namespace game {

void registerHazardComponents() {}

}  // namespace game
