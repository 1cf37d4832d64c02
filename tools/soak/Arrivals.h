#pragma once
// What must hold in the frame a room load is carried out, before the room is simulated: the
// player in the right room, at the right place, on the floor, alive, and a remembered room
// rebuilt exactly as it was remembered.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/state/SaveRecords.h"

namespace engine {
class World;
}

namespace soak {

// What brought the player into the room just loaded.
enum class Cause { Door, Checkpoint, Start };

struct Arrival {
    std::string why;
    std::string scene;
    std::string spawnPoint;          // the player stands on it, or
    std::optional<engine::Vec2> at;  // the player stands here
    std::shared_ptr<const game::roomSaveData> memory;  // the room was rebuilt from it
    bool alive = false;  // a door may carry a player killed while its cover came down
    bool fullHealth = false;
};

// The expectation of a load of the given cause, read off the game as it stands in that frame:
// the door's target and spawn point from the scene controller, the checkpoint from the player.
Arrival expectedArrival(engine::World& w, Cause cause);

// One line per thing that does not hold.
std::vector<std::string> arrivalProblems(engine::World& w, const Arrival& a);

}  // namespace soak
