#include "engine/render/MotionInterpolation.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace engine {

MotionInterpolation& MotionInterpolation::install(World& world) {
    auto m = std::make_shared<MotionInterpolation>();
    world.setService<MotionInterpolation>(m);
    world.addSystem(m.get());
    return *m;
}

void MotionInterpolation::beginPhysicsStep(World& world) {
    motions_.clear();
    auto track = [&](SceneObject& o) {
        Vec3 at = o.position();
        motions_[&o] = {&o, at, at};
    };
    for (auto* rb : world.findAll<RigidBody>())
        if (rb->bodyType != BodyType::Static) track(rb->object());
    for (auto* camera : world.findAll<Camera>()) track(camera->object());
}

void MotionInterpolation::physicsStep(World&, float) {
    for (auto& [key, m] : motions_)
        if (SceneObject* o = m.object.get()) m.to = o->position();
}

Vec3 MotionInterpolation::drawnPosition(const SceneObject& object, float stepFraction) const {
    Vec3 at = object.position();
    if (motions_.empty()) return at;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        auto it = motions_.find(o);
        if (it == motions_.end() || it->second.object.get() != o) continue;
        const Motion& m = it->second;
        Vec3 now = o->position();
        if (!(now == m.to)) return at;
        Vec3 drawn = m.from + (m.to - m.from) * clamp01(stepFraction);
        return at + (drawn - now);
    }
    return at;
}

Vec3 MotionInterpolation::drawnPosition(World& world, const SceneObject& object) {
    auto* m = world.service<MotionInterpolation>();
    return m ? m->drawnPosition(object, world.time.physicsStepFraction) : object.position();
}

}  // namespace engine
