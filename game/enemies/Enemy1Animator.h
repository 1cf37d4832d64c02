#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace engine {
class Animator;
}

namespace game {

class Enemy;

// Shows the "hurt" animation of an enemy's sprite for as long as its hit window is open.
class Enemy1Animator : public engine::Component {
public:
    engine::Animator* myAnimator = nullptr;

    void onFrame() override;
    void onDestroy() override;
    static void describe(engine::Fields<Enemy1Animator>& f);

private:
    // Its enemy tells it of changes while it is out of the frame's walk.
    friend class Enemy;
    void wake();
    void enemyGone();
    void leaveEnemy();

    // The nearest Enemy up the tree, found again only when components or parents change.
    Enemy* enemy_ = nullptr;
    unsigned long long enemyVersion_ = ~0ull;
    bool tinted_ = false;
    // The enemy that will wake it (it is that enemy's `shownBy_`), while it is out of the walk.
    Enemy* wakesWith_ = nullptr;
};

}  // namespace game
