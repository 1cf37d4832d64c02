#pragma once
#include "engine/core/Fields.h"

namespace engine {
class World;
}

namespace game {

// Fills the exit report's world-state entries: the current checkpoint's room and the remembered rooms.
void addStateReport(engine::World& world, engine::json& report);

}  // namespace game
