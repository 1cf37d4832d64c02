#include "game/enemies/Spikeball.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/PlayerMeasure.h"
#include "game/player/Player.h"

namespace game {

void Spikeball::onStart() {
    rb2d = object().get<engine::RigidBody>();
    player = world().findFirst<Player>();
}

void Spikeball::UpdateVariables() {
    if (!player) throw engine::MissingObject("the player");
    measurePlayer(*this, player->object());
}

void Spikeball::Hit() {
    if (!rb2d) throw engine::MissingObject("the rigid body of '" + object().name + "'");
    rb2d->addImpulse(vectorToPlayer * knockback);
}

void Spikeball::describe(engine::Fields<Spikeball>& f) {
    f.field("dmg", &Spikeball::dmg)
        .field("knockback", &Spikeball::knockback);
    describeMeasure(f);
}

}  // namespace game
