#include "game/state/WorldReport.h"

#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/state/SaveManager.h"

namespace game {

void reportWorldState(engine::World& world, engine::json& report) {
    auto* player = world.findFirst<Player>();
    if (player && player->checkPoint && player->checkPoint->psa.scene)
        report["checkpointScene"] = *player->checkPoint->psa.scene;
    auto rooms = engine::json::array();
    if (auto* memory = world.findFirst<SaveManager>())
        for (const auto& [id, room] : memory->rooms) rooms.push_back(id);
    report["rooms"] = rooms;
}

}  // namespace game
