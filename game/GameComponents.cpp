#include "game/GameComponents.h"

#include "engine/core/Fields.h"

namespace game {

void registerGameComponents() {}

}  // namespace game
