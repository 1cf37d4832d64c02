#include "game/enemies/Enemy1Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "game/enemies/Enemy.h"

namespace game {

void Enemy1Animator::onFrame() {
    // The sprite usually sits on a child of the enemy: the nearest Enemy up the tree is ours.
    auto* enemy = object().getInParent<Enemy>();
    if (!enemy) throw engine::MissingObject("an Enemy on '" + object().name + "' or above it");
    if (!myAnimator) throw engine::MissingObject("the animator of '" + object().name + "'");
    myAnimator->setBool("hurt", enemy->isHit);
}

void Enemy1Animator::describe(engine::Fields<Enemy1Animator>& f) { f.field("myAnimator", &Enemy1Animator::myAnimator); }

}  // namespace game
