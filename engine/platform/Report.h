#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/FieldsFwd.h"

namespace engine {

class World;

// The state of a run, for tests that play the real binary:
//   { "frame", "scene", "gameState", "player": {x, y, hp, hpMax, isDead} or null,
//     "checkpointScene", "rooms", "objects": [ {name, tag, x, y, components: {Class: fields}} ] }
// "objects" lists every active object of the scene outside the user interface (anything under a
// Canvas), survivors included, depth first; "components" holds the game's script components only.
// The engine knows none of the game's components: it writes gameState 0, player null,
// checkpointScene null and no rooms, and the game's report extension fills them in.
json buildReport(World& world);

using ReportExtension = std::function<void(World&, json&)>;

bool writeReport(World& world, const std::filesystem::path& file, const ReportExtension& extend, std::string& error);

}  // namespace engine
