#include "game/attacks/LaserIndicator.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace game {

void LaserIndicator::onStart() {
    randomAngle = world().random.range(0.0f, 360.0f);
    object().localRotation += randomAngle;
    start(Delay());
}

engine::Sequence LaserIndicator::Delay() {
    co_await engine::waitSeconds(1.5);
    auto* shooter = object().parent();
    world().destroy(object());
    if (laser.empty()) co_return;
    // From where the shooter has carried the warning by now, not from where it was shot.
    auto& beam = world().templates().instantiate(laser, object().position(), object().rotation());
    beam.setParent(shooter);
}

void LaserIndicator::describe(engine::Fields<LaserIndicator>& f) {
    f.field("randomAngle", &LaserIndicator::randomAngle).field("laser", &LaserIndicator::laser);
}

}  // namespace game
