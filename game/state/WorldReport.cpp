/*
 * Gathers the game state, player, checkpoint scene and room ids from one world into the report.
 * Parts the world lacks are left out, except the room list, which is written even when empty.
 */
#include "game/state/WorldReport.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/state/SaveManager.h"

namespace game {

void reportWorldState(engine::World& world, engine::json& report) {
    for (auto* c : world.allComponents())
        if (auto* manager = dynamic_cast<const GameManager*>(c)) {
            report["gameState"] = static_cast<int>(manager->gameState);
            break;
        }
    // The place needs just the object's name; health is added if that object also carries a
    // Player.
    if (engine::SceneObject* o = world.find("Player")) {
        engine::Vec3 at = o->position();
        engine::json shown = {{"x", at.x}, {"y", at.y}};
        if (auto* p = o->get<Player>()) {
            shown["hp"] = p->hp;
            shown["hpMax"] = p->hpMax;
            shown["isDead"] = p->isDead;
        }
        report["player"] = std::move(shown);
    }

    auto* player = world.findFirst<Player>();
    if (player && player->checkPoint && player->checkPoint->psa.scene)
        report["checkpointScene"] = *player->checkPoint->psa.scene;
    // Starting from an explicit array makes the entry [] rather than null when nothing is
    // remembered.
    auto rooms = engine::json::array();
    if (auto* memory = world.findFirst<SaveManager>())
        for (const auto& [id, room] : memory->rooms) rooms.push_back(id);
    report["rooms"] = rooms;
}

}  // namespace game
