/*
 * Sets the object's rotation back to 0 on every frame.
 */
#include "game/scenery/ShadowScript.h"

#include "engine/core/SceneObject.h"

namespace game {

void ShadowScript::onFrame() { object().setRotation(0); }

}  // namespace game
