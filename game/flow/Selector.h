#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace game {

// Slides the menu cursor (its own object) towards `targetPosition` by `lerpTime` of the remaining
// distance each frame, and stops within 0.00001 of it without snapping.
class Selector : public engine::Component {
public:
    float lerpTime = 0.2f;
    engine::Vec3 targetPosition;
    bool isMoving = false;

    // Starts a move unless one runs; a running move reads `targetPosition` afresh every frame.
    void Move();
    engine::Sequence MoveSelector();

    static void describe(engine::Fields<Selector>& f);
};

}  // namespace game
