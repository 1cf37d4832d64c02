#pragma once
#include "engine/platform/Report.h"

namespace game {

// Adds what the world remembers to the headless report: the scene of the player's checkpoint and
// the ids of the remembered rooms, in the memory's order.
void reportWorldState(engine::World& world, engine::json& report);

}  // namespace game
