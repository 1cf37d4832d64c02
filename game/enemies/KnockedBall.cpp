/*
 * Looks up the body and the player once at the start, then measures the player again on each
 * update for a hit to use.
 */
#include "game/enemies/KnockedBall.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/PlayerMeasure.h"
#include "game/player/Player.h"

namespace game {

void KnockedBall::onStart() {
    rb2d = object().get<engine::RigidBody>();
    player = world().findFirst<Player>();
}

void KnockedBall::UpdateVariables() {
    if (!player) throw engine::MissingObject("the player");
    measurePlayer(*this, player->object());
}

void KnockedBall::Hit() {
    if (!rb2d) throw engine::MissingObject("the rigid body of '" + object().name + "'");
    // vectorToPlayer runs from the player to the ball, so the push is away from the player.
    rb2d->addImpulse(vectorToPlayer * knockback);
}

}  // namespace game
