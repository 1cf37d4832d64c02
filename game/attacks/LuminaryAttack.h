#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace game {

// The boss's damaging area: lives as long as its animation's current state and always hurts a
// player who steps in (the player's trigger rule reads dmg).
class LuminaryAttack : public engine::Component {
public:
    float dmg = 10;
    engine::TemplateRef smoke;                  // kept with the template; the area leaves no smoke
    std::vector<engine::AudioClip> audioIndex;  // kept with the template; the boss plays the sound

    void onStart() override;
    void onFrame() override;
    static void describe(engine::Fields<LuminaryAttack>& f);
};

}  // namespace game
