/*
 * Copies the player's flags and the movement input into four animator booleans each frame, keeping
 * no state between frames.
 */
#include "game/player/PlayerAnimator.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/FixedJoystick.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "game/player/Player.h"

namespace game {

void PlayerAnimator::onFrame() {
    auto* player = object().getInParent<Player>();
    if (!player) throw engine::MissingObject("a Player on or above '" + object().name + "'");
    if (!myAnimator) throw engine::MissingObject("the animator of '" + object().name + "'");
    bool walking = false;
    auto* display = world().service<engine::Display>();
    // With no Display service this counts as not a phone, so the Input service must then exist.
    if (display && display->isPhone()) {
        auto* stick = player->fixedJoystick.get();
        // Either axis off zero is enough: (0, -0.2) walks, while a missing stick stands still.
        walking = stick && (stick->Horizontal() != 0 || stick->Vertical() != 0);
    } else {
        auto& input = world().requireService<engine::Input>();
        walking = input.getButton("Vertical") || input.getButton("Horizontal");
    }
    // This follows the input, not the body's movement, so a player held still by a wall keeps
    // "walk" set.
    myAnimator->setBool("walk", walking);
    myAnimator->setBool("roll", player->isRolling);
    myAnimator->setBool("hurt", player->isHurt);
    myAnimator->setBool("dead", player->isDead);
}

void PlayerAnimator::describe(engine::Fields<PlayerAnimator>& f) { f.field("myAnimator", &PlayerAnimator::myAnimator); }

}  // namespace game
