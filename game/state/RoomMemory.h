#pragma once
#include "game/state/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// Rooms remember their dynamic objects in two ways that differ in small things: a room snapshot
// (taken at a door) keeps object positions and the spike balls' looks; a checkpoint keeps
// rigid-body positions and lets spike balls come back as their template made them.
enum class Memory { RoomSnapshot, Checkpoint };

// Records every active enemy and corpse, rock, heart, spike ball, item dropper and checkpoint
// statue of the loaded room into the six lists of `into` (a roomSaveData or a Checkpoint).
template <class Lists>
void captureRoom(engine::World& world, Lists& into, Memory kind);

// Removes the loaded room's own remembered objects (at the end of the frame) and makes them again
// from `from`, each from the one template of its kind, its values written before it starts.
template <class Lists>
void rebuildRoom(engine::World& world, const Lists& from, Memory kind);

}  // namespace game
