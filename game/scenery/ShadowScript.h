#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps a drop shadow flat on the floor however its owner spins.
class ShadowScript : public engine::Component {
public:
    void onFrame() override;
};

}  // namespace game
