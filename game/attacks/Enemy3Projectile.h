#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace game {

// One shot of a spray: launched along its own right axis before its first frame, breaks on its
// first contact. The shooter sets shootSpeed right after copying the template.
class Enemy3Projectile : public engine::Component {
public:
    engine::TemplateRef particles;
    float dmg = 5;
    bool damagePlayer = true;
    float shootSpeed = 0;

    void Hit();

    void onStart() override;
    void onCollisionEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<Enemy3Projectile>& f);
};

}  // namespace game
