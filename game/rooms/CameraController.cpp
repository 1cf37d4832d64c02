/*
 * Eases the camera towards the target's x and y, carrying `velocity` from one physics step to the
 * next. onStart aims it at the first player, if there is one, and other code may point `target`
 * elsewhere later. Both the eased step and the snap do nothing without a target.
 */
#include "game/rooms/CameraController.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/player/Player.h"
#include "game/rooms/SetUpSingleton.h"

namespace game {

using engine::Vec3;

void CameraController::onCreate() { SetUpSingleton<engine::Camera>(*this, isPersistent); }

void CameraController::onStart() {
    if (auto* p = world().findFirst<Player>()) target = &p->object();
}

Vec3 CameraController::smoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt) {
    // The floor keeps 2 / T finite when smoothTime is zero.
    float T = std::max(smoothTime, 0.0001f);
    float omega = 2.0f / T;
    float x = omega * dt;
    // Approximates exp(-x). With smoothTime 0.1 and dt 0.02, omega is 20, x is 0.4 and e about
    // 0.67; from rest at 0 with the goal at 10, the step lands near 0.62.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 c = current - goal;
    Vec3 t = (velocity + c * omega) * dt;
    velocity = (velocity - t * omega) * e;
    Vec3 next = goal + (c + t) * e;
    if (Vec3::dot(goal - current, next - goal) > 0) {  // overshot: settle on the goal
        next = goal;
        velocity = {};
    }
    return next;
}

void CameraController::onPhysicsStep() {
    if (!target) return;
    Vec3 own = object().position();
    Vec3 goal{target->position().x, target->position().y, own.z};
    object().setPosition(smoothDamp(own, goal, velocity, smoothTime, world().time.fixedDeltaTime));
}

void CameraController::resetCamera() {
    if (!target) return;
    Vec3 own = object().position();
    object().setPosition({target->position().x, target->position().y, own.z});
}

void CameraController::describe(engine::Fields<CameraController>& f) {
    f.field("target", &CameraController::target)
        .field("velocity", &CameraController::velocity)
        .field("smoothTime", &CameraController::smoothTime)
        .field("isPersistent", &CameraController::isPersistent);
}

}  // namespace game
