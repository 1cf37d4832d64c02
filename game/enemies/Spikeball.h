#pragma once
#include "engine/core/FieldsFwd.h"
#include "game/enemies/KnockedBall.h"

namespace game {

// A loose heavy ball: touching it hurts the player; the player's attack or touch knocks it away.
class Spikeball : public KnockedBall {
public:
    float dmg = 10;

    static void describe(engine::Fields<Spikeball>& f);
};

}  // namespace game
