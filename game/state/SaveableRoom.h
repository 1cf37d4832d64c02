#pragma once
#include <string>

#include "game/state/SaveLimits.h"

namespace engine {
class ContentCheck;
class World;
}  // namespace engine

namespace game {

// What the world's templates are, for the bounds of a loaded save.
TemplateKinds templateKindsIn(engine::World& world);

// The content check's part for saves: a room the save cannot hold would lose the player's progress
// at the first statue or door, so it is refused with the file. Its name must be a room name
// ("Room " and a number), and a save taken as it starts (its room record and a checkpoint in it)
// must pass what "Load Game" checks: the reader and the bounds of a loaded save.
void checkRoomCanBeSaved(engine::World& room, const std::string& sceneName, engine::ContentCheck& check,
                         const std::string& file);

}  // namespace game
