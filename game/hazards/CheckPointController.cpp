#include "game/hazards/CheckPointController.h"

#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/player/Player.h"
#include "game/state/Checkpoints.h"

namespace game {

void CheckPointController::onTriggerEnter(engine::SceneObject& other) {
    if (other.tag != "Player" || isUsed) return;
    // On the way back from a death the body still walks the room being left: a statue there is
    // not the checkpoint (nor the save) of the moment of death.
    if (auto* player = other.get<Player>(); player && player->isRespawning) return;
    auto checkpoint = std::make_shared<Checkpoint>();
    engine::log("ding");
    // Recorded before it is marked used, so the checkpoint lists this statue as it was.
    createCheckPoint(checkpoint, other, savecheck);
    isUsed = true;
}

void CheckPointController::describe(engine::Fields<CheckPointController>& f) {
    f.field("isUsed", &CheckPointController::isUsed).field("savecheck", &CheckPointController::savecheck);
}

}  // namespace game
