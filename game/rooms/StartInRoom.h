#pragma once
#include <string>

namespace engine {
class World;
}

namespace game {

// Starts play in `room` as a loaded game would: the first room's persistent objects stay, the
// title screen goes, and the player stands at the room's first spawn point. Lets developers and
// tests begin in any room. Run once the first room is open.
void startPlayIn(engine::World& world, const std::string& room);

}  // namespace game
