#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"

namespace engine {
class AudioSource;
}

namespace game {

// A stalagmite of a random look that breaks at the first swing; whole again each time its room loads.
class Stalagmite : public engine::Component {
public:
    engine::TemplateRef particles;
    std::vector<engine::AudioClip> audioIndex;
    std::vector<engine::Sprite> spriteIndex;
    engine::AudioSource* a = nullptr;

    void Hit();

    void onStart() override;
    static void describe(engine::Fields<Stalagmite>& f);
};

}  // namespace game
