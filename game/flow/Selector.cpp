#include "game/flow/Selector.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace game {

void Selector::Move() {
    if (isMoving) return;
    isMoving = true;
    start(MoveSelector());
}

engine::Sequence Selector::MoveSelector() {
    for (;;) {
        const engine::Vec3 p = object().position();
        const float before = (targetPosition - p).sqrMagnitude();
        if (before < 1e-10f) break;
        object().setPosition(p + (targetPosition - p) * engine::clamp01(lerpTime));
        // Far from the origin a fifth of a tiny distance can round to nothing; a step that gets no
        // closer would repeat forever, so the move ends there.
        if ((targetPosition - object().position()).sqrMagnitude() >= before) break;
        co_await engine::nextFrame();
    }
    isMoving = false;
}

void Selector::describe(engine::Fields<Selector>& f) {
    f.field("lerpTime", &Selector::lerpTime).field("targetPosition", &Selector::targetPosition).field("isMoving", &Selector::isMoving);
}

}  // namespace game
