// Cut scene, NPC and scenery: the script components this folder makes known to data files by class name.
#include "engine/core/Fields.h"
#include "game/GameComponents.h"
#include "game/scenery/CutScene.h"
#include "game/scenery/CutSceneTrigger.h"
#include "game/scenery/DetailObject.h"
#include "game/scenery/Ending.h"
#include "game/scenery/NPC.h"
#include "game/scenery/ShadowScript.h"
#include "game/scenery/TilemapUpdater.h"

namespace game {

void registerSceneryComponents() {
    using engine::registerComponent;
    registerComponent<CutScene>("CutScene");
    registerComponent<CutSceneTrigger>("CutSceneTrigger");
    registerComponent<Ending>("Ending");
    registerComponent<NPC>("NPC");
    registerComponent<DetailObject>("DetailObject");
    registerComponent<ShadowScript>("ShadowScript");
    registerComponent<TilemapUpdater>("TilemapUpdater");
}

}  // namespace game
