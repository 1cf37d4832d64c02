/*
 * Hands a finger's touch straight to the first Player in the world, choosing the move by a word
 * that comes from data and is checked once, on creation.
 */
#include "game/player/PlayerActionButton.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/ui/UIGroup.h"
#include "game/player/Player.h"

namespace game {

void PlayerActionButton::onCreate() {
    // Checked here because pointerDown does nothing at all for a word it doesn't know.
    if (action != "attack" && action != "roll")
        throw engine::DataError("PlayerActionButton on '" + object().name + "': action must be \"attack\" or \"roll\", not \"" +
                                action + "\"");
}

bool PlayerActionButton::acceptsPointer() const {
    return isActiveAndEnabled() && engine::UIGroup::interactableAt(object());
}

void PlayerActionButton::pointerDown(const engine::PointerEvent&) {
    auto& player = world().requireFirst<Player>();
    if (action == "attack") player.attack();
    else if (action == "roll") player.startRoll();
}

void PlayerActionButton::describe(engine::Fields<PlayerActionButton>& f) {
    f.field("action", &PlayerActionButton::action);
}

}  // namespace game
