/*
 * Lists for data files the orb's knockback and the fields describeMeasure adds; its behaviour
 * comes from KnockedBall.
 */
#include "game/enemies/AttractOrb.h"

#include "engine/core/Fields.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/PlayerMeasure.h"
#include "game/player/Player.h"

namespace game {

void AttractOrb::describe(engine::Fields<AttractOrb>& f) {
    f.field("knockback", &AttractOrb::knockback);
    describeMeasure(f);
}

}  // namespace game
