#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"

namespace game {

// A beam that sweeps at its own steady rate for as long as its clip plays. The player's trigger
// rule reads dmg and damagePlayer when it steps into the beam.
class Laser : public engine::Component {
public:
    float speed = 0;  // degrees per second, drawn before the first frame
    float dmg = 10;
    bool damagePlayer = true;

    void onStart() override;
    void onFrame() override;
    static void describe(engine::Fields<Laser>& f);
};

}  // namespace game
