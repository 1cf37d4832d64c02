/*
 * Passes a contact on to the shared break, whatever was touched; dmg and damagePlayer are only
 * carried here, never applied.
 */
#include "game/attacks/Spit.h"

#include "engine/core/Fields.h"
#include "game/attacks/Shot.h"

namespace game {

void Spit::onCollisionEnter(engine::SceneObject& /*other*/) { Hit(); }

void Spit::Hit() { breakShot(*this, particles); }

void Spit::describe(engine::Fields<Spit>& f) {
    f.field("particles", &Spit::particles).field("dmg", &Spit::dmg).field("damagePlayer", &Spit::damagePlayer);
}

}  // namespace game
