#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// The first room's spawn point with this id is the start place: every new game, and a death
// before any checkpoint, begins there. No door carries it.
inline constexpr int startSpawnID = 0;

// Marks where the player arrives through the door with the same id. Renames its object "SP<id>"
// and asks the scene controller to look for the sought spawn point as soon as it is created.
class SpawnPoint : public engine::Component {
public:
    int spawnID = 0;

    void onCreate() override;
    static void describe(engine::Fields<SpawnPoint>& f);
};

}  // namespace game
