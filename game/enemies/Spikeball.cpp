/*
 * Describes a spike ball's data fields: its own damage and knockback first, then those of the
 * shared player measurement.
 */
#include "game/enemies/Spikeball.h"

#include "engine/core/Fields.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/PlayerMeasure.h"
#include "game/player/Player.h"

namespace game {

void Spikeball::describe(engine::Fields<Spikeball>& f) {
    f.field("dmg", &Spikeball::dmg).field("knockback", &Spikeball::knockback);
    describeMeasure(f);
}

}  // namespace game
