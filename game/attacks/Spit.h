#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace game {

// An aimed shot: the shooter gives it its impulse; it breaks on whatever it first touches. The
// player's own contact rule reads dmg and damagePlayer from the same contact.
class Spit : public engine::Component {
public:
    engine::TemplateRef particles;
    float dmg = 10;
    bool damagePlayer = true;

    void Hit();

    void onCollisionEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<Spit>& f);
};

}  // namespace game
