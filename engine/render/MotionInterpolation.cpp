/*
 * Works out where to draw an object between the two ends of the last physics step. The step hooks
 * record each camera's position before and after the step, while bodies supply their own pair. A
 * lookup climbs from the object through its parents and lets the first moving body or recorded
 * camera decide the shift.
 */
#include "engine/render/MotionInterpolation.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace engine {

MotionInterpolation& MotionInterpolation::install(World& world) {
    auto m = std::make_shared<MotionInterpolation>();
    world.setService<MotionInterpolation>(m);
    // The system gets a raw pointer, so the service's shared pointer has to keep the object alive.
    world.addSystem(m.get());
    return *m;
}

void MotionInterpolation::beginPhysicsStep(World& world) {
    cameras_.clear();
    for (auto* camera : world.findAll<Camera>()) {
        Vec2 at = camera->object().position().xy();
        cameras_.push_back({&camera->object(), at, at});
    }
}

// A camera moved again after this reading no longer matches `to`, so it is drawn at its real
// position.
void MotionInterpolation::physicsStep(World&, float) {
    for (auto& m : cameras_)
        if (SceneObject* o = m.object.get()) m.to = o->position().xy();
}

Vec3 MotionInterpolation::drawnPosition(const SceneObject& object, float stepFraction) const {
    std::vector<Mover> movers;
    appendMovers(object, movers);
    return drawnPosition(object, movers.data(), movers.size(), stepFraction);
}

void MotionInterpolation::appendMovers(const SceneObject& object, std::vector<Mover>& out) {
    for (const SceneObject* o = &object; o; o = o->parent()) out.push_back({o, o->get<RigidBody>()});
}

Vec3 MotionInterpolation::drawnPosition(const SceneObject& object, const Mover* movers, std::size_t count,
                                        float stepFraction) const {
    const Vec3 at = object.position();
    const float f = clamp01(stepFraction);
    auto shifted = [&](const SceneObject& mover, Vec2 from, Vec2 to) {
        const Vec2 now = mover.position().xy();
        if (!(now == to)) return at;
        const Vec2 drawn = from + (to - from) * f;
        // The object shifts by its mover's lag: with a step from x 2 to 3 and f 0.25, the mover is
        // drawn at 2.25 and a child at 3.5 at 2.75.
        return Vec3{at.x + drawn.x - now.x, at.y + drawn.y - now.y, at.z};
    };
    for (std::size_t i = 0; i < count; ++i) {
        const SceneObject& o = *movers[i].object;
        // A static body does not end the search; a parent may still be moving it.
        if (const RigidBody* rb = movers[i].body; rb && rb->bodyType != BodyType::Static)
            return shifted(o, rb->lastStepFrom(), rb->lastStepTo());
        for (auto& m : cameras_)
            if (m.object.get() == &o) return shifted(o, m.from, m.to);
    }
    return at;
}

Vec3 MotionInterpolation::drawnPosition(World& world, const SceneObject& object) {
    auto* m = world.service<MotionInterpolation>();
    return m ? m->drawnPosition(object, world.time.physicsStepFraction) : object.position();
}

}  // namespace engine
