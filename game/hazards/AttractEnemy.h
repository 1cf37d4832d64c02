#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// A force field that acts on enemies only. Its trigger area is its reach; a negative push draws
// them in instead of driving them out.
class AttractEnemy : public engine::Component {
public:
    float push = 8;

    void onTriggerStay(engine::SceneObject& other) override;
    static void describe(engine::Fields<AttractEnemy>& f);
};

}  // namespace game
