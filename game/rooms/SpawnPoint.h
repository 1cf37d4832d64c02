#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// Marks where the player arrives through the door with the same id. Renames its object "SP<id>"
// and asks the scene controller to look for the sought spawn point as soon as it is created.
class SpawnPoint : public engine::Component {
public:
    int spawnID = 0;

    void onCreate() override;
    static void describe(engine::Fields<SpawnPoint>& f);
};

}  // namespace game
