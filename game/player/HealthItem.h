#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldsFwd.h"
#include "engine/core/Templates.h"

namespace engine {
class AudioSource;
}

namespace game {

// A heart lying in a room: bumped by a player short of full health, it heals and is gone.
class HealthItem : public engine::Component {
public:
    int health = 20;
    engine::TemplateRef myParticles;
    std::vector<engine::AudioClip> audioIndex;
    engine::AudioSource* a = nullptr;

    void onCollisionEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<HealthItem>& f);
};

}  // namespace game
