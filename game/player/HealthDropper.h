#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"
#include "game/state/Dropper.h"

namespace engine {
class AudioSource;
}

namespace game {

// A statue that breaks at the first hit of the player's attack and leaves a heart behind.
class HealthDropper : public engine::Component {
public:
    Dropper type = Dropper::BROWNSTATUE;
    engine::TemplateRef drop;
    engine::TemplateRef particles;
    std::vector<engine::AudioClip> audioIndex;
    engine::AudioSource* a = nullptr;

    void Hit();
    void onStart() override;
    static void describe(engine::Fields<HealthDropper>& f);
};

}  // namespace game
