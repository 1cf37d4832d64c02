/*
 * Turns a field's push into one impulse on a body's RigidBody.
 */
#include "game/hazards/FieldPush.h"

#include <string>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace game {

void pushFromField(const engine::SceneObject& field, engine::SceneObject& body, float push) {
    auto* rb = body.get<engine::RigidBody>();
    if (!rb) throw engine::MissingObject("the rigid body of '" + body.name + "' inside a force field");
    // Only the direction counts: an offset of (3, 4) becomes (0.6, 0.8), so a push of 8 gives
    // (4.8, 6.4) per second.
    engine::Vec2 d = body.position().xy() - field.position().xy();
    rb->addImpulse(d.normalized() * push * field.world().time.fixedDeltaTime);
}

}  // namespace game
