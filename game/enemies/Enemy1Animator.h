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
    static void describe(engine::Fields<Enemy1Animator>& f);

private:
    // The nearest Enemy up the tree, found again only when components or parents change.
    Enemy* enemy_ = nullptr;
    unsigned long long enemyVersion_ = ~0ull;
    bool tinted_ = false;
};

}  // namespace game
