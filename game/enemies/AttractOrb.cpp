#include "game/enemies/AttractOrb.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/PlayerMeasure.h"
#include "game/player/Player.h"

namespace game {

void AttractOrb::onStart() {
    rb2d = object().get<engine::RigidBody>();
    player = world().findFirst<Player>();
}

void AttractOrb::UpdateVariables() {
    if (!player) throw engine::MissingObject("the player");
    measurePlayer(*this, player->object());
}

void AttractOrb::Hit() {
    if (!rb2d) throw engine::MissingObject("the rigid body of '" + object().name + "'");
    rb2d->addImpulse(vectorToPlayer * knockback);
}

void AttractOrb::describe(engine::Fields<AttractOrb>& f) {
    f.field("knockback", &AttractOrb::knockback);
    describeMeasure(f);
}

}  // namespace game
