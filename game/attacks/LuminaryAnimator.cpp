/*
 * Copies three flags from the boss to the animation controller each frame and keeps no state of
 * its own. A missing controller or Enemy throws before any flag is set.
 */
#include "game/attacks/LuminaryAnimator.h"

#include "engine/core/Fields.h"
#include "engine/render/Animator.h"
#include "game/enemies/Enemy.h"

namespace game {

void LuminaryAnimator::onFrame() {
    if (!myAnimator) throw engine::MissingObject("the animation controller of '" + object().name + "'");
    // Looked up anew each frame, so no pointer to the boss outlives it here.
    auto* boss = object().getInParent<Enemy>();
    if (!boss) throw engine::MissingObject("the Enemy on or above '" + object().name + "'");
    myAnimator->setBool("roll", boss->isRolling);
    myAnimator->setBool("hurt", boss->isHit);
    myAnimator->setBool("run", boss->isRunning);
}

void LuminaryAnimator::describe(engine::Fields<LuminaryAnimator>& f) { f.field("myAnimator", &LuminaryAnimator::myAnimator); }

}  // namespace game
