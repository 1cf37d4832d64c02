#include "game/scenery/CutSceneTrigger.h"

#include "engine/core/World.h"
#include "game/scenery/CutScene.h"

namespace game {

void CutSceneTrigger::onTriggerEnter(engine::SceneObject&) {
    // Two bodies entering in one physics step would otherwise play it twice over.
    if (object().destroyPending()) return;
    world().requireFirst<CutScene>().startCutScene(world().find("Luminary"), "Bring me your arms child...");
    world().destroy(object());
}

}  // namespace game
