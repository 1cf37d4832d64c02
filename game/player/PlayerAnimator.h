#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace engine {
class Animator;
}

namespace game {

// Turns the player's state into the sprite's animation parameters, in every game state.
class PlayerAnimator : public engine::Component {
public:
    engine::Animator* myAnimator = nullptr;

    void onFrame() override;
    static void describe(engine::Fields<PlayerAnimator>& f);
};

}  // namespace game
