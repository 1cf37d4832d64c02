#pragma once
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace game {

// Whether a point of the loaded room stands on its floor: inside the map, on a drawn tile that
// is not a wall. Outside it the player would stand in the dark with no way back in.
bool standsOnRoomFloor(const engine::World& world, engine::Vec2 at);

}  // namespace game
