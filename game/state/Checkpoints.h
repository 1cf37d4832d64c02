#pragma once
#include <memory>

#include "engine/core/Sequence.h"
#include "game/state/SaveRecords.h"

namespace engine {
class SceneObject;
}

namespace game {

// Taking a checkpoint and coming back to it. A Checkpoint is plain data the player owns; these
// sequences run on the player's component, which outlives every room load.

// Records the loaded room and the player's place into `checkpoint`, makes it the player's current
// one, and writes the save file when `save` is set.
void createCheckPoint(const std::shared_ptr<Checkpoint>& checkpoint, engine::SceneObject& player, bool save);

// The respawn: behind "Blackout", reload the checkpoint's room and rebuild it from the checkpoint.
engine::Sequence LoadRoom(std::shared_ptr<Checkpoint> checkpoint, engine::SceneObject& player, engine::SceneObject& sc);

// Loading a saved game: the same reload and rebuild without a cover, then back in play.
engine::Sequence LoadRoom(std::shared_ptr<Checkpoint> checkpoint, engine::SceneObject& player, engine::SceneObject& sc,
                          bool animation);

// Starting over in the first room with a clean memory, for a death with no checkpoint taken.
engine::Sequence restartFromFirstRoom(engine::SceneObject& player);

}  // namespace game
