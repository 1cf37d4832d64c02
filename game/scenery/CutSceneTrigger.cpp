#include "game/scenery/CutSceneTrigger.h"

#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/scenery/CutScene.h"

namespace game {

void CutSceneTrigger::onTriggerEnter(engine::SceneObject& other) {
    // Two bodies entering in one physics step would otherwise play it twice over.
    if (object().destroyPending()) return;
    // It would put the game back in play behind the death menu.
    if (auto* player = other.get<Player>(); player && player->isDead) return;
    world().requireFirst<CutScene>().startCutScene(world().find("Luminary"), "Bring me your arms child...");
    world().destroy(object());
}

}  // namespace game
