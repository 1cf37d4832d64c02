/*
 * Each spawn point starts a search as it is created, so three in a room mean three searches.
 */
#include "game/rooms/SpawnPoint.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/rooms/SceneController.h"

namespace game {

void SpawnPoint::onCreate() {
    // Renamed first, because the search compares object names.
    object().name = "SP" + std::to_string(spawnID);
    world().requireFirst<SceneController>().FindSpawnPoints();
}

void SpawnPoint::describe(engine::Fields<SpawnPoint>& f) { f.field("spawnID", &SpawnPoint::spawnID); }

}  // namespace game
