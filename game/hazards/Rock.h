#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Handle.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"

namespace engine {
class AudioSource;
}

namespace game {

// A rock that takes several swings: it shows more cracks as it loses hit points and breaks at
// zero. Part of the remembered room state, so its hit points may come from a snapshot.
class Rock : public engine::Component {
public:
    float hpMax = 100;
    float hp = 50;
    float lostHealth = 0;
    float range = 0;
    float random = 30;
    std::vector<engine::Sprite> rockSprite;  // least damaged first
    engine::TemplateRef myParticles;
    int numberOfSprites = 0;
    engine::ObjectRef player;
    std::vector<engine::AudioClip> audioIndex;
    std::vector<engine::AudioClip> audioDeathIndex;
    engine::AudioSource* a = nullptr;

    // The player's swing: shows the damage taken before this hit, then takes the player's dmg.
    void Hit();

    void onStart() override;
    static void describe(engine::Fields<Rock>& f);
};

}  // namespace game
