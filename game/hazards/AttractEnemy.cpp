/*
 * Hands each object tagged "Enemy" that stays in the trigger area to pushFromField(), which throws
 * if it has no rigid body.
 */
#include "game/hazards/AttractEnemy.h"

#include "engine/core/Fields.h"
#include "game/hazards/FieldPush.h"

namespace game {

void AttractEnemy::onTriggerStay(engine::SceneObject& other) {
    if (other.tag != "Enemy") return;
    pushFromField(object(), other, push);
}

void AttractEnemy::describe(engine::Fields<AttractEnemy>& f) { f.field("push", &AttractEnemy::push); }

}  // namespace game
