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
        if (wakesWith_ != enemy_) leaveEnemy();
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
    // What it shows changes only with the enemy's hurt and brace, and the enemy looks at those in
    // its own frame: a crowd's drivers leave the walk until their enemy (or a change of structure,
    // which may give them another enemy) wakes them. Only while the enemy's frame comes first, so
    // that a change is shown in the same frame as before, and for one driver an enemy.
    if (enemy->hasStarted() && enemy->isActiveAndEnabled() && enemy->framesBefore(*this) &&
        (!enemy->shownBy_ || enemy->shownBy_ == this)) {
        enemy->shownBy_ = this;
        enemy->shownHit_ = enemy->isHit;
        enemy->shownBraced_ = braced;
        wakesWith_ = enemy;
        leaveFrameWalk(true);
    }
}

void Enemy1Animator::wake() {
    wakesWith_ = nullptr;
    rejoinFrameWalk();
}

void Enemy1Animator::enemyGone() {
    enemy_ = nullptr;
    enemyVersion_ = ~0ull;
    wake();
}

void Enemy1Animator::leaveEnemy() {
    if (wakesWith_) wakesWith_->shownBy_ = nullptr;
    wakesWith_ = nullptr;
}

void Enemy1Animator::onDestroy() { leaveEnemy(); }

void Enemy1Animator::describe(engine::Fields<Enemy1Animator>& f) { f.field("myAnimator", &Enemy1Animator::myAnimator); }

}  // namespace game
