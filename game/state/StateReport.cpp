/*
 * Adds the checkpoint's scene and the remembered room ids to the exit report, and leaves an entry
 * out when the world has no player, checkpoint or manager to take it from.
 */
#include "game/state/StateReport.h"

#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/state/Checkpoints.h"
#include "game/state/SaveManager.h"

namespace game {

void addStateReport(engine::World& world, engine::json& report) {
    if (auto* player = world.findFirst<Player>(); player && player->checkPoint && player->checkPoint->psa.scene)
        report["checkpointScene"] = *player->checkPoint->psa.scene;
    if (auto* memory = world.findFirst<SaveManager>()) {
        auto& rooms = report["rooms"];
        for (auto& [id, snapshot] : memory->rooms) rooms.push_back(id);
    }
}

}  // namespace game
