#pragma once
#include "engine/core/Component.h"

namespace game {

// Stand-in until the enemy behaviour lands: only the flags the boss's animator reads.
class Enemy : public engine::Component {
public:
    bool isHit = false;
    bool isRunning = false;
    bool isRolling = false;
};

}  // namespace game
