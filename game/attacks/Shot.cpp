/*
 * Ends a shot in one pass: body stopped, removal scheduled, effect spawned.
 */
#include "game/attacks/Shot.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace game {

void breakShot(engine::Component& shot, const engine::TemplateRef& particles) {
    auto& self = shot.object();
    // The first break leaves the object pending, so a repeated call spawns no second effect.
    if (self.destroyPending()) return;
    if (auto* body = self.get<engine::RigidBody>()) body->setSimulated(false);
    shot.world().destroy(self);
    if (!particles.empty()) shot.world().templates().instantiate(particles, self.position());
}

}  // namespace game
