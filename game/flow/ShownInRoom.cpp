/*
 * Sets the group's alpha to 1 or 0 every frame by comparing the active scene's name with `room`.
 */
#include "game/flow/ShownInRoom.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UIGroup.h"

namespace game {

void ShownInRoom::onFrame() {
    object().require<engine::UIGroup>().alpha = world().scenes().activeName() == room ? 1.0f : 0.0f;
}

void ShownInRoom::describe(engine::Fields<ShownInRoom>& f) { f.field("room", &ShownInRoom::room); }

}  // namespace game
