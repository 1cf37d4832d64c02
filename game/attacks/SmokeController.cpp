/*
 * Polls a particle system each frame and destroys its own object once that has finished.
 */
#include "game/attacks/SmokeController.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void SmokeController::onFrame() {
    // With ps empty the object stays.
    if (ps && !ps->isAlive() && !object().destroyPending()) world().destroy(object());
}

void SmokeController::describe(engine::Fields<SmokeController>& f) { f.field("ps", &SmokeController::ps); }

}  // namespace game
