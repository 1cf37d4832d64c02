/*
 * Passes an object that stays in the trigger to pushFromField with the `push` setting, provided
 * its tag is "Enemy" or "AttractOrb".
 */
#include "game/hazards/RepelEnemy.h"

#include "engine/core/Fields.h"
#include "game/hazards/FieldPush.h"

namespace game {

void RepelEnemy::onTriggerStay(engine::SceneObject& other) {
    if (other.tag != "Enemy" && other.tag != "AttractOrb") return;
    pushFromField(object(), other, push);
}

void RepelEnemy::describe(engine::Fields<RepelEnemy>& f) { f.field("push", &RepelEnemy::push); }

}  // namespace game
