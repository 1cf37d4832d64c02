#pragma once
#include "engine/platform/Report.h"

namespace game {

// Adds the game's state to the headless report: the game state, the player's place and health
// (the object "Player"), the scene of the player's checkpoint and the ids of the remembered rooms,
// in the memory's order.
void reportWorldState(engine::World& world, engine::json& report);

}  // namespace game
