#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// The swing's hit area, a child of the player for exactly as long as its swing animation lasts.
// Hands whatever it touches to that thing's own hit routine; the damage is theirs to apply.
class PlayerAttack : public engine::Component {
public:
    std::vector<engine::AudioClip> audioIndex;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    static void describe(engine::Fields<PlayerAttack>& f);
};

}  // namespace game
