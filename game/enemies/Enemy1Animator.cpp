#include "game/enemies/Enemy1Animator.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"

namespace game {

void Enemy1Animator::onFrame() {
    // The sprite usually sits on a child of the enemy: the nearest Enemy up the tree is ours.
    const auto version = world().structureVersion();
    if (enemyVersion_ != version) {
        enemy_ = object().getInParent<Enemy>();
        enemyVersion_ = version;
    }
    auto* enemy = enemy_;
    if (!enemy) throw engine::MissingObject("an Enemy on '" + object().name + "' or above it");
    if (!myAnimator) throw engine::MissingObject("the animator of '" + object().name + "'");
    myAnimator->setBool("hurt", enemy->isHit);
    // A charger's wind-up and charge show in a hot tint, so the player sees it coming.
    const bool braced = enemy->braced();
    if (braced != tinted_) {
        if (auto* sprite = object().get<engine::SpriteRenderer>())
            sprite->color = braced ? engine::Color{1, 0.45f, 0.3f, 1} : engine::Color::white();
        tinted_ = braced;
    }
}

void Enemy1Animator::describe(engine::Fields<Enemy1Animator>& f) { f.field("myAnimator", &Enemy1Animator::myAnimator); }

}  // namespace game
