#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace engine {
class Animator;
}

namespace game {

// Drives the boss's sprite animation from the flags of the Enemy on its object or above it.
class LuminaryAnimator : public engine::Component {
public:
    engine::Animator* myAnimator = nullptr;

    void onFrame() override;
    static void describe(engine::Fields<LuminaryAnimator>& f);
};

}  // namespace game
