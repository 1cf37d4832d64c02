#pragma once
#include "engine/core/SceneObject.h"

namespace game {

// One physics step of a force field on a body inside it: an impulse of `push` per second of
// contact along the line from the field's position through the body's. No falloff, so the rim
// and the middle feel the same; a body exactly on the field's position feels nothing.
void pushFromField(const engine::SceneObject& field, engine::SceneObject& body, float push);

}  // namespace game
