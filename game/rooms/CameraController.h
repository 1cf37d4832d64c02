#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

// Follows its target with a critically damped spring, one step per physics step; keeps its z.
class CameraController : public engine::Component {
public:
    engine::ObjectRef target;
    engine::Vec3 velocity;
    float smoothTime = 0.1f;
    bool isPersistent = true;

    // Snaps onto the target at once; the spring's velocity is kept.
    void resetCamera();

    // One smooth-damp step from `current` towards `goal` over `dt`, updating `velocity`.
    static engine::Vec3 smoothDamp(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity, float smoothTime,
                                   float dt);

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    static void describe(engine::Fields<CameraController>& f);
};

}  // namespace game
