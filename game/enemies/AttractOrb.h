#pragma once
#include "engine/core/FieldsFwd.h"
#include "game/enemies/KnockedBall.h"

namespace game {

// A loose orb the player's attack knocks away; repelling fields push it too.
class AttractOrb : public KnockedBall {
public:
    static void describe(engine::Fields<AttractOrb>& f);
};

}  // namespace game
